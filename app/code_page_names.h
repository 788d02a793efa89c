#pragma once

#include <string_view>

namespace kirlat {

// The words the command line takes for a code page, and the code page each names. The numbers are
// compared exactly; the names, as iconv spells them, in any letter case.
struct CodePageName {
  std::string_view name;
  int codePage;
  bool anyCase = false;
};

inline constexpr CodePageName kCodePageNames[] = {
    {"866", 866},
    {"1251", 1251},
    {"65001", 65001},
    {"cp866", 866, true},
    {"ibm866", 866, true},
    {"cp1251", 1251, true},
    {"windows-1251", 1251, true},
    {"utf-8", 65001, true},
    {"utf8", 65001, true},
};

}  // namespace kirlat
