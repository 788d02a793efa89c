#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kirlat {

// The line on stderr for a file that failed: "kirlat: FILE: MESSAGE" and a newline, with FILE as
// the user typed it and MESSAGE the error's text with its full stop, followed, for a failed file
// operation whose message is only a number ("I/O error 32."), by what the number means.
std::string FailureLine(std::string_view file, const std::exception& error);

}  // namespace kirlat
