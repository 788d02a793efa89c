/*
 * Looks up and changes names in the file system through POSIX calls. Single calls go through
 * Checked or ErrorOf, which ask the observer first and repeat a call after EINTR. StatusOf,
 * RemoveName and LinkTarget show failure in their result; the others throw, mostly from errno,
 * which must survive until then.
 */
#include "convert/files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "convert/files/error_numbers.h"
#include "convert/files/posix/file_calls.h"
#include "convert/files/posix/system_call.h"

namespace kirlat {

using posix::Checked;
using posix::ErrorOf;

std::optional<FileStatus> StatusOf(const std::string& path, bool followLinks) {
  struct stat status;
  if (ErrorOf(SystemCall::kStatus, path, [&] {
        return followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
      }) != 0)
    return std::nullopt;
  return posix::StatusFrom(status);
}

namespace {

// For file systems that refuse RENAME_NOREPLACE: a hard link never replaces its target either.
int LinkThenUnlink(const std::string& from, const std::string& to) {
  if (ErrorOf(SystemCall::kLink, from, [&] { return ::link(from.c_str(), to.c_str()); }) != 0) return -1;
  if (RemoveName(from)) return 0;
  // The file has both names here, and taking `to` back leaves `from` alone. That removal may
  // overwrite errno, so the first error is kept for the caller.
  const int err = errno;
  RemoveName(to);
  errno = err;
  return -1;
}

bool FlagUnsupported(int err) { return err == EINVAL || err == ENOSYS; }

}  // namespace

void RenameNoReplace(const std::string& from, const std::string& to) {
  int result = Checked(SystemCall::kRename, from, [&] {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  });
  // EEXIST skips the fallback and is blamed on `to`; link reports a taken name with the same
  // errno.
  if (result != 0 && FlagUnsupported(errno)) result = LinkThenUnlink(from, to);
  if (result != 0) ThrowIoError(errno, errno == EEXIST ? to : from);
}

void RenameReplacing(const std::string& from, const std::string& to) {
  if (ErrorOf(SystemCall::kRename, to, [&] { return ::rename(from.c_str(), to.c_str()); }) != 0)
    ThrowIoError(errno, from);
}

bool RemoveName(const std::string& path) {
  return ErrorOf(SystemCall::kDelete, path, [&] { return ::unlink(path.c_str()); }) == 0;
}

std::string LinkTarget(const std::string& path) {
  char target[4096];
  const ssize_t size =
      Checked(SystemCall::kStatus, path, [&] { return ::readlink(path.c_str(), target, sizeof target); });
  // readlink writes no terminating zero, so its result sets the length; -1 and 0 both give an
  // empty string.
  return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

void SyncFolder(const std::string& folder) {
  const File directory = posix::Open(folder, O_RDONLY | O_DIRECTORY);
  if (ErrorOf(SystemCall::kSyncFolder, folder, [&] { return ::fsync(directory.Native()); }) != 0)
    ThrowIoError(errno, folder);
}

std::vector<std::string> FolderEntries(const std::string& folder, std::string_view prefix) {
  // opendir gives a pointer, not the -1 that Checked tests for, so the observer is asked here; its
  // EINTR lets the listing go ahead.
  if (const int injected = ObserveSystemCall(SystemCall::kListFolder, folder); injected != 0 && injected != EINTR)
    ThrowIoError(injected, folder);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) ThrowIoError(errno, folder);
  std::vector<std::string> names;
  // readdir returns null at the end and on failure alike; only a changed errno tells them apart
  // after the loop.
  errno = 0;
  while (const dirent* const entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && name.starts_with(prefix)) names.emplace_back(name);
  }
  if (errno != 0) ThrowIoError(errno, folder);
  return names;
}

}  // namespace kirlat
