#pragma once

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace kirlat {

// The signals by which a user or the system ends a program (Ctrl-C, a closed terminal, a system
// going down), held back for as long as this lives, while names are in flux, so that such an
// ending never comes between the steps that belong together; it takes effect when this ends.
class EndingHeldBack {
 public:
  EndingHeldBack();
  ~EndingHeldBack();
  EndingHeldBack(const EndingHeldBack&) = delete;
  EndingHeldBack& operator=(const EndingHeldBack&) = delete;

 private:
#if !defined(_WIN32)
  sigset_t previous_;
#endif
};

}  // namespace kirlat
