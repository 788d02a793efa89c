#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "convert/files/file.h"
#include "convert/files/file_status.h"

namespace kirlat::posix {

// The calls on open files that POSIX has and the portable File does not ask of every platform.

// open(2); a failure leaves the File closed and its errno in `error`.
File TryOpen(const std::string& path, int flags, mode_t mode, int& error);
File Open(const std::string& path, int flags, mode_t mode = 0);

// A new file in `folder`, open for reading and writing, that has no name yet (O_TMPFILE); `path`
// names it in messages. A failure leaves the File closed and its errno in `error`.
File TryCreateUnnamed(const std::string& folder, const std::string& path, int& error);

// fstat(2), as it is.
struct stat StatusOf(const File& file);
FileStatus StatusFrom(const struct stat& status);

// flock without waiting; the errno of a failure (EWOULDBLOCK when another holds it), 0 on success.
int TryLock(File& file, bool exclusive);

// Gives the file, named or not, another name `target`; the errno of a failure, 0 on success.
int TryLinkTo(File& file, const std::string& target);

// The owner and group of another file, where they differ from this one's; the errno of a failure
// (EPERM where they are not ours to give), 0 on success.
int TryTakeOwnerOf(File& file, const struct stat& original);
// The permission bits of another file.
void TakeModeOf(File& file, const struct stat& original);
// The access control list and the user's extended attributes of another file, as `cp -a` keeps
// them. One that cannot be set is a failure: a result must not be more open than its original.
void TakeExtendedAttributesOf(File& file, const File& original);

}  // namespace kirlat::posix
