#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kirlat {

// The lines a file gives on stderr, each "kirlat: FILE: ..." and a newline, with FILE as the user
// typed it.

// A file that failed: the error's text with its full stop, followed, for a failed file operation
// whose message is only a number ("I/O error 32."), by what the number means.
std::string FailureLine(std::string_view file, const std::exception& error);

// A file that converted, with something the user should know all the same: "warning: " and the
// text with its full stop. A script that counts failed files counts the lines without it.
std::string WarningLine(std::string_view file, std::string_view warning);

}  // namespace kirlat
