#pragma once

#include <string>
#include <string_view>

#include <kirlat/convert.h>

namespace kirlat {

// The path up to and including its last '/'; empty for a bare file name.
std::string_view FolderPart(std::string_view path);

// The folder as a path the system can open: the folder part, or "." for a bare file name.
std::string FolderOf(std::string_view path);

// tmp.tex in the folder of the path.
std::string WorkingFilePath(std::string_view path);

// BackupFilePath is part of the engine's interface, in include/kirlat/convert.h.

}  // namespace kirlat
