#pragma once

#include <string>

#include "convert/files/file.h"

namespace kirlat::windows {

// Renames the open file, whose name is `current`, to `path` by its handle, which must have DELETE
// access. Where `replaced` is given, the file of that name, which this run holds open, is replaced
// in one step: by the POSIX rename with `replaced` open, or, where the system has none, by the
// older one (and then ReplaceFileW) once `replaced` is closed, since those replace no file that is
// open. Whether it did; the last error tells why not.
bool RenameByHandle(const File& file, const std::string& current, const std::string& path, File* replaced);

}  // namespace kirlat::windows
