#pragma once

#include <string>
#include <vector>

namespace kirlat {

// The program's arguments after its own name, as wmain has them in UTF-16, in UTF-8 for the
// engine, which takes UTF-8 paths; empty items dropped, as ArgumentsOf does on Linux.
std::vector<std::string> ArgumentsOf(int argc, wchar_t** argv);

}  // namespace kirlat
