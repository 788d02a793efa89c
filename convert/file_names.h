#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// The path up to and including its last '/'; empty for a bare file name.
std::string_view FolderPart(std::string_view path);

// The folder as a path the system can open: the folder part, or "." for a bare file name.
std::string FolderOf(std::string_view path);

// tmp.tex in the folder of the path.
std::string WorkingFilePath(std::string_view path);

// The file name cut before its first '.' that is not its first byte, followed by ".~te", in the
// same folder. Only the file name is cut: a dot in a folder name, or a leading dot, must not make
// two documents share one backup and so delete each other's.
std::string BackupFilePath(std::string_view path);

}  // namespace kirlat
