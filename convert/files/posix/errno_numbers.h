#pragma once

#include <string>

namespace kirlat {

// The one place where the system's errno becomes one of our error numbers. A missing entry is
// "File not found" when its folder exists, and "Invalid filename" when a folder of the path is
// missing; an errno without a counterpart is a general failure, whose IoError carries the system's
// words for it.
int ErrorNumberFromErrno(int err, const std::string& path);

}  // namespace kirlat
