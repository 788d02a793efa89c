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

// For a thread that works beside the one that converts: the signals that end the program never
// come to it, but to the converting thread, which holds them back only in the steps that belong
// together. Windows tells of such an ending on a thread of its own.
void LeaveEndingsToOtherThreads();

}  // namespace kirlat
