#pragma once

#include <sys/stat.h>

#include <string>

#include "file.h"

namespace kirlat {

// The input of a conversion: an existing regular file, locked shared so that no other conversion
// writes it while we read it. A conflicting lock is error 32.
File OpenInputFile(const std::string& path);

// Whether another open file holds a lock on the file at `path` that a shared lock conflicts with:
// a conversion is writing it.
bool HeldByAnother(const std::string& path);

// The working file tmp.tex, made anew, private to its owner, and locked exclusively for as long as
// the returned File is open, so that a second conversion in the same folder gets error 32 instead
// of emptying ours. A stale tmp.tex is deleted once we hold its lock; a symbolic link of that name
// is deleted, never followed. The input itself under that name (by whatever spelling or link) is
// error 32, found before anything is written.
File CreateWorkingFile(const std::string& path, const struct stat& input);

// The result under the input's name in the merge form: a new file (the name has just been freed),
// locked exclusively (waiting a moment for a conversion that took it for its input just before),
// with the owner and mode of the original. An existing file there is error 183.
File CreateResultFile(const std::string& path, const struct stat& original);

}  // namespace kirlat
