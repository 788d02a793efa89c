#pragma once

#include <string>

#include "convert/files/file.h"

namespace kirlat::windows {

// Renames the open file, whose name is `current`, to `path` by its handle, which must have DELETE
// access: with `replace`, in place of a file of that name, in one step. Whether it did; the last
// error tells why not.
bool RenameByHandle(const File& file, const std::string& current, const std::string& path, bool replace);

}  // namespace kirlat::windows
