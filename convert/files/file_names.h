#pragma once

#include <string>
#include <string_view>

#include <kirlat/convert.h>

namespace kirlat {

// Whether the byte ends a path's folder part: '/' everywhere; on Windows '\\' too, and the ':' of
// a drive ("C:paper.tex" is paper.tex in drive C's current folder).
bool EndsFolderPart(char c);

// The path up to and including its last such byte; empty for a bare file name.
std::string_view FolderPart(std::string_view path);

// `name` in `folder`, as FolderOf gives it.
std::string InFolder(std::string_view folder, std::string_view name);

// The folder as a path the system can open: the folder part, or "." for a bare file name.
std::string FolderOf(std::string_view path);

// tmp.tex in the folder of the path.
std::string WorkingFilePath(std::string_view path);

// BackupFilePath is part of the engine's interface, in include/kirlat/convert.h.

}  // namespace kirlat
