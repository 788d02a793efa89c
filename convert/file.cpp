#include "file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "io_error.h"
#include "system_calls.h"

namespace kirlat {

namespace {

// Runs a system call through the seam, retrying it when a signal interrupts it. Returns the
// call's result; -1 with errno set on failure, whether the system or the seam made it fail.
template <typename Call>
auto Checked(SystemCall kind, const std::string& path, Call call) -> decltype(call()) {
  if (const int injected = ObserveSystemCall(kind, path); injected != 0 && injected != EINTR) {
    errno = injected;
    return -1;
  }
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

}  // namespace

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      written_(std::exchange(other.written_, 0)),
      writtenBack_(std::exchange(other.writtenBack_, 0)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    written_ = std::exchange(other.written_, 0);
    writtenBack_ = std::exchange(other.writtenBack_, 0);
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

File File::TryOpen(const std::string& path, int flags, mode_t mode, int& error) {
  const int fd = Checked(SystemCall::kOpen, path, [&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
  error = fd < 0 ? errno : 0;
  return fd < 0 ? File() : File(fd, path);
}

File File::Duplicate(int fd, const std::string& name) {
  // Never below 3: with standard output closed, a copy of standard input must not become it.
  const int copy = Checked(SystemCall::kOpen, name, [&] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); });
  if (copy < 0) ThrowIoError(errno, name);
  return File(copy, name);
}

File File::TryCreateUnnamed(const std::string& folder, const std::string& path, int& error) {
  const int fd = Checked(SystemCall::kCreateUnnamed, path,
                         [&] { return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
  error = fd < 0 ? errno : 0;
  return fd < 0 ? File() : File(fd, path);
}

void File::LinkTo(const std::string& target) {
  if (const int error = TryLinkTo(target)) ThrowIoError(error, target);
}

int File::TryLinkTo(const std::string& target) {
  // Only root may link a descriptor itself (AT_EMPTY_PATH); its /proc name serves everyone, and
  // links the very file we hold, whatever its name leads to by now.
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  return Checked(SystemCall::kLink, target, [&] {
           return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
         }) == 0
             ? 0
             : errno;
}

File File::Open(const std::string& path, int flags, mode_t mode) {
  int error;
  File file = TryOpen(path, flags, mode, error);
  if (!file.IsOpen()) ThrowIoError(error, path);
  return file;
}

void File::Fail(int err) const { ThrowIoError(err, path_); }

struct stat File::Status() const {
  struct stat status;
  if (Checked(SystemCall::kStatus, path_, [&] { return ::fstat(fd_, &status); }) != 0) Fail(errno);
  return status;
}

int File::TryLock(int operation) {
  return Checked(SystemCall::kLock, path_, [&] { return ::flock(fd_, operation | LOCK_NB); }) == 0 ? 0 : errno;
}

std::size_t File::Read(char* buffer, std::size_t size) {
  const ssize_t n = Checked(SystemCall::kRead, path_, [&] { return ::read(fd_, buffer, size); });
  if (n < 0) Fail(errno);
  return static_cast<std::size_t>(n);
}

std::size_t File::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  const ssize_t n =
      Checked(SystemCall::kReadAt, path_, [&] { return ::pread(fd_, buffer, size, static_cast<off_t>(offset)); });
  if (n < 0) Fail(errno);
  return static_cast<std::size_t>(n);
}

void File::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = Checked(SystemCall::kWrite, path_, [&] { return ::write(fd_, data, size); });
    if (n < 0) Fail(errno);
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::uint64_t>(n);
  }
  if (written_ - writtenBack_ >= kWriteBackStep) StartWriteBack();
}

// The system would leave what we write in memory until the flush at the end and only then write it
// all to the disk, while we waited; asked to start on each few megabytes as they come, it writes
// them while we convert the rest, and the flush finds little left to do: a gigabyte's conversion
// takes a sixth less time. It is only a request: where it fails (a pipe, a file system that cannot)
// nothing is lost, since the flush that follows writes and checks everything.
void File::StartWriteBack() {
  const auto from = static_cast<off_t>(writtenBack_);
  const auto count = static_cast<off_t>(written_ - writtenBack_);
  Checked(SystemCall::kStartWriteBack, path_, [&] { return ::sync_file_range(fd_, from, count, SYNC_FILE_RANGE_WRITE); });
  writtenBack_ = written_;
}

void File::Rewind() {
  if (Checked(SystemCall::kSeek, path_, [&] { return ::lseek(fd_, 0, SEEK_SET); }) != 0) Fail(errno);
}

void File::DataSync() {
  if (Checked(SystemCall::kSync, path_, [&] { return ::fdatasync(fd_); }) != 0) Fail(errno);
}

int File::TryTakeOwnerOf(const struct stat& original) {
  // Most files are their converter's own, in its group, as the result is already: asking again
  // would fail on file systems that own every file alike.
  const struct stat now = Status();
  if (now.st_uid == original.st_uid && now.st_gid == original.st_gid) return 0;
  return Checked(SystemCall::kSetOwner, path_, [&] { return ::fchown(fd_, original.st_uid, original.st_gid); }) == 0
             ? 0
             : errno;
}

void File::TakeModeOf(const struct stat& original) {
  if (Checked(SystemCall::kSetMode, path_, [&] { return ::fchmod(fd_, original.st_mode & 07777); }) != 0) Fail(errno);
}

namespace {

// The attributes that say who may read and write the file, and the user's own; the others belong
// to the system (security labels, say) and are not ours to copy.
bool Copied(std::string_view name) { return name.starts_with("user.") || name == "system.posix_acl_access"; }

bool AttributesUnsupported(int err) { return err == ENOTSUP; }

}  // namespace

void File::TakeExtendedAttributesOf(const File& original) {
  std::vector<char> names(4096);
  ssize_t size;
  while ((size = Checked(SystemCall::kAttribute, original.path_,
                         [&] { return ::flistxattr(original.fd_, names.data(), names.size()); })) < 0 &&
         errno == ERANGE)
    names.resize(names.size() * 4);
  if (size < 0) {
    if (AttributesUnsupported(errno)) return;
    original.Fail(errno);
  }
  std::vector<char> value(4096);
  for (std::string_view list(names.data(), static_cast<std::size_t>(size)); !list.empty();) {
    const std::string name(list.substr(0, list.find('\0')));
    list.remove_prefix(std::min(list.size(), name.size() + 1));
    if (!Copied(name)) continue;
    ssize_t length;
    while ((length = Checked(SystemCall::kAttribute, original.path_, [&] {
              return ::fgetxattr(original.fd_, name.c_str(), value.data(), value.size());
            })) < 0 &&
           errno == ERANGE)
      value.resize(value.size() * 4);
    if (length < 0) original.Fail(errno);
    if (Checked(SystemCall::kAttribute, path_, [&] {
          return ::fsetxattr(fd_, name.c_str(), value.data(), static_cast<std::size_t>(length), 0);
        }) != 0)
      Fail(errno);
  }
}

void File::Close() {
  const int fd = std::exchange(fd_, -1);
  if (const int injected = ObserveSystemCall(SystemCall::kClose, path_); injected != 0 && injected != EINTR) {
    ::close(fd);
    Fail(injected);
  }
  // close is not retried on EINTR: on Linux the descriptor is gone whatever it returns.
  if (::close(fd) != 0 && errno != EINTR) Fail(errno);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int StatusOf(const std::string& path, struct stat& status, bool followLinks) {
  const int result = Checked(SystemCall::kStatus, path, [&] {
    return followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  });
  return result == 0 ? 0 : errno;
}

bool NameLeadsTo(const std::string& path, const struct stat& file, bool followLinks) {
  struct stat named;
  return StatusOf(path, named, followLinks) == 0 && SameFile(named, file);
}

namespace {

// For file systems that refuse RENAME_NOREPLACE: a hard link never replaces its target either.
int LinkThenUnlink(const std::string& from, const std::string& to) {
  if (Checked(SystemCall::kLink, from, [&] { return ::link(from.c_str(), to.c_str()); }) != 0) return -1;
  if (DeleteFile(from) == 0) return 0;
  const int err = errno;
  DeleteFile(to);
  errno = err;
  return -1;
}

bool FlagUnsupported(int err) { return err == EINVAL || err == ENOSYS; }

}  // namespace

void RenameNoReplace(const std::string& from, const std::string& to) {
  int result = Checked(SystemCall::kRename, from, [&] {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  });
  if (result != 0 && FlagUnsupported(errno)) result = LinkThenUnlink(from, to);
  if (result != 0) ThrowIoError(errno, errno == EEXIST ? to : from);
}

void RenameReplacing(const std::string& from, const std::string& to) {
  if (Checked(SystemCall::kRename, to, [&] { return ::rename(from.c_str(), to.c_str()); }) != 0)
    ThrowIoError(errno, from);
}

std::string LinkTarget(const std::string& path) {
  char target[4096];
  const ssize_t size =
      Checked(SystemCall::kStatus, path, [&] { return ::readlink(path.c_str(), target, sizeof target); });
  return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

int DeleteFile(const std::string& path) {
  return Checked(SystemCall::kDelete, path, [&] { return ::unlink(path.c_str()); }) == 0 ? 0 : errno;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  if (const int injected = ObserveSystemCall(SystemCall::kListFolder, folder); injected != 0 && injected != EINTR)
    ThrowIoError(injected, folder);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) ThrowIoError(errno, folder);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* const entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) ThrowIoError(errno, folder);
  return names;
}

void SyncFolder(const std::string& folder) {
  File directory = File::Open(folder, O_RDONLY | O_DIRECTORY);
  if (Checked(SystemCall::kSyncFolder, folder, [&] { return ::fsync(directory.fd_); }) != 0)
    ThrowIoError(errno, folder);
}

}  // namespace kirlat
