/*
 * Checks this process's open descriptors for paths under the folder, then tries an exclusive lock
 * on each distinct regular file named.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <utility>

#include "frame_checks.h"

namespace kirlat::testing {

void ExpectNothingHeldIn(const TempFolder& folder, const std::vector<std::string>& names) {
  DIR* descriptors = ::opendir("/proc/self/fd");
  ASSERT_NE(descriptors, nullptr);
  while (const dirent* entry = ::readdir(descriptors)) {
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
    // The entries "." and ".." are directories, not links, so readlink gives -1 for them.
    if (size <= 0) continue;
    const std::string path(target, static_cast<std::size_t>(size));
    // With position 0, rfind gives 0 only for a path that begins with the folder's.
    EXPECT_NE(path.rfind(folder.Path(), 0), 0u) << "descriptor " << entry->d_name << " still open on " << path;
  }
  ::closedir(descriptors);

  std::vector<int> locked;
  std::set<std::pair<dev_t, ino_t>> files;
  for (const auto& name : names) {
    struct stat status;
    if (::lstat((folder / name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    // A flock belongs to one open of the file, so opening a second hard link would meet the lock
    // already held here.
    if (!files.insert({status.st_dev, status.st_ino}).second) continue;
    const int fd = ::open((folder / name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << name;
    locked.push_back(fd);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << name << " is still locked";
  }
  for (int fd : locked) ::close(fd);
}

}  // namespace kirlat::testing
