#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// What --help prints on stdout: how to call the program, its options and its exit statuses.
std::string HelpText();

// What --version prints: "kirlat MAJOR.MINOR.PATCH" and a newline.
std::string VersionText();

// The synopsis and where to read more, for stderr after something went wrong.
std::string ShortUsage();

// A command line that names no conversion, told on stderr: the reason, then the short usage.
std::string UsageErrorText(std::string_view reason);

}  // namespace kirlat
