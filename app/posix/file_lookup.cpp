/*
 * Identifies a file by device and inode, so two names or links to one file compare equal.
 */
#include "app/file_lookup.h"

#include <sys/stat.h>

namespace kirlat {

std::optional<FoundFile> LookUpFile(const std::string& name) {
  struct stat status;
  // Any stat failure, not just a missing file, gives nothing.
  if (::stat(name.c_str(), &status) != 0) return std::nullopt;
  return FoundFile{{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), 0},
                   S_ISDIR(status.st_mode)};
}

}  // namespace kirlat
