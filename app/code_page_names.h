#pragma once

#include <string_view>

namespace kirlat {

// The words the command line takes for a code page, and the code page each names. The numbers are
// compared exactly; the names of UTF-8 in any letter case, as its users write it.
struct CodePageName {
  std::string_view name;
  int codePage;
  bool anyCase = false;
};

inline constexpr CodePageName kCodePageNames[] = {
    {"866", 866},
    {"1251", 1251},
    {"65001", 65001},
    {"utf-8", 65001, true},
    {"utf8", 65001, true},
};

}  // namespace kirlat
