#pragma once

#include <string>
#include <vector>

namespace kirlat {

// cmd and PowerShell pass "*.tex" to a program as typed, and leave its expansion to the program,
// as those built with Microsoft's setargv do it. Each argument whose last component holds "*" (any
// characters) or "?" (any one) becomes the names in its folder that match that component, in any
// letter case, sorted as the file system sorts them, each after the folder as typed ("texts\*.tex"
// gives "texts\a.tex"). "." and ".." match nothing. An argument that matches nothing stays as it
// is, for its conversion to say "File not found". No Windows name holds "*" or "?", so no file is
// lost to this, and a wildcard after "--" is expanded too, as a shell does it.
std::vector<std::string> WithWildcardsExpanded(std::vector<std::string> arguments);

}  // namespace kirlat
