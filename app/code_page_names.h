#pragma once

#include <string_view>

namespace kirlat {

// The words the command line takes for a code page, compared exactly, and the code page each names.
struct CodePageName {
  std::string_view name;
  int codePage;
};

inline constexpr CodePageName kCodePageNames[] = {
    {"866", 866},
    {"1251", 1251},
};

}  // namespace kirlat
