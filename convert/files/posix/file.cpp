#include "convert/files/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/files/error_numbers.h"
#include "convert/files/posix/file_calls.h"
#include "convert/files/posix/system_call.h"

namespace kirlat {

using posix::Checked;
using posix::ErrorOf;

void File::Release(NativeHandle handle) noexcept { ::close(handle); }

File File::OpenToRead(const std::string& path) { return posix::Open(path, O_RDONLY); }

File File::OpenToWrite(const std::string& path) { return posix::Open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600); }

File File::Duplicate(int descriptor, const std::string& name) {
  // Never below 3: with standard output closed, a copy of standard input must not become it.
  const int copy =
      Checked(SystemCall::kOpen, name, [&] { return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3); });
  if (copy < 0) ThrowIoError(errno, name);
  return File(copy, name);
}

void File::Fail(int err) const { ThrowIoError(err, path_); }

FileStatus File::Status() const { return posix::StatusFrom(posix::StatusOf(*this)); }

std::size_t File::Read(char* buffer, std::size_t size) {
  const ssize_t n = Checked(SystemCall::kRead, path_, [&] { return ::read(handle_, buffer, size); });
  if (n < 0) Fail(errno);
  return static_cast<std::size_t>(n);
}

std::size_t File::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  const ssize_t n = Checked(SystemCall::kReadAt, path_,
                            [&] { return ::pread(handle_, buffer, size, static_cast<off_t>(offset)); });
  if (n < 0) Fail(errno);
  return static_cast<std::size_t>(n);
}

void File::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = Checked(SystemCall::kWrite, path_, [&] { return ::write(handle_, data, size); });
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
  Checked(SystemCall::kStartWriteBack, path_,
          [&] { return ::sync_file_range(handle_, from, count, SYNC_FILE_RANGE_WRITE); });
  writtenBack_ = written_;
}

void File::Rewind() {
  if (Checked(SystemCall::kSeek, path_, [&] { return ::lseek(handle_, 0, SEEK_SET); }) != 0) Fail(errno);
}

void File::DataSync() {
  if (ErrorOf(SystemCall::kSync, path_, [&] { return ::fdatasync(handle_); }) != 0) Fail(errno);
}

void File::Close() {
  if (!IsOpen()) return;
  const int fd = std::exchange(handle_, kNoHandle);
  if (const int injected = ObserveSystemCall(SystemCall::kClose, path_); injected != 0 && injected != EINTR) {
    ::close(fd);
    Fail(injected);
  }
  // close is not retried on EINTR: on Linux the descriptor is gone whatever it returns.
  if (::close(fd) != 0 && errno != EINTR) Fail(errno);
}

namespace posix {

File TryOpen(const std::string& path, int flags, mode_t mode, int& error) {
  const int fd = Checked(SystemCall::kOpen, path, [&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
  error = fd < 0 ? errno : 0;
  return fd < 0 ? File() : File(fd, path);
}

File Open(const std::string& path, int flags, mode_t mode) {
  int error;
  File file = TryOpen(path, flags, mode, error);
  if (!file.IsOpen()) ThrowIoError(error, path);
  return file;
}

File TryCreateUnnamed(const std::string& folder, const std::string& path, int& error) {
  const int fd = Checked(SystemCall::kCreateUnnamed, path,
                         [&] { return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
  error = fd < 0 ? errno : 0;
  return fd < 0 ? File() : File(fd, path);
}

struct stat StatusOf(const File& file) {
  struct stat status;
  if (ErrorOf(SystemCall::kStatus, file.Path(), [&] { return ::fstat(file.Native(), &status); }) != 0)
    ThrowIoError(errno, file.Path());
  return status;
}

FileStatus StatusFrom(const struct stat& status) {
  FileStatus file;
  file.identity = {static_cast<std::uint64_t>(status.st_dev), 0, static_cast<std::uint64_t>(status.st_ino)};
  file.kind = S_ISREG(status.st_mode)   ? FileKind::kRegular
              : S_ISDIR(status.st_mode) ? FileKind::kFolder
              : S_ISLNK(status.st_mode) ? FileKind::kLink
                                        : FileKind::kOther;
  file.size = static_cast<std::uint64_t>(status.st_size);
  file.modified = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  file.changed = {status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
  file.readOnly = (status.st_mode & 0222) == 0;
  return file;
}

int TryLock(File& file, bool exclusive) {
  return ErrorOf(SystemCall::kLock, file.Path(),
                 [&] { return ::flock(file.Native(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB); });
}

int TryLinkTo(File& file, const std::string& target) {
  // Only root may link a descriptor itself (AT_EMPTY_PATH); its /proc name serves everyone, and
  // links the very file we hold, whatever its name leads to by now.
  const std::string self = "/proc/self/fd/" + std::to_string(file.Native());
  return ErrorOf(SystemCall::kLink, target, [&] {
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
  });
}

int TryTakeOwnerOf(File& file, const struct stat& original) {
  // Most files are their converter's own, in its group, as the result is already: asking again
  // would fail on file systems that own every file alike.
  const struct stat now = StatusOf(file);
  if (now.st_uid == original.st_uid && now.st_gid == original.st_gid) return 0;
  return ErrorOf(SystemCall::kSetOwner, file.Path(),
                 [&] { return ::fchown(file.Native(), original.st_uid, original.st_gid); });
}

void TakeModeOf(File& file, const struct stat& original) {
  if (ErrorOf(SystemCall::kSetMode, file.Path(), [&] { return ::fchmod(file.Native(), original.st_mode & 07777); }) !=
      0)
    ThrowIoError(errno, file.Path());
}

namespace {

// The attributes that say who may read and write the file, and the user's own; the others belong
// to the system (security labels, say) and are not ours to copy.
bool Copied(std::string_view name) { return name.starts_with("user.") || name == "system.posix_acl_access"; }

bool AttributesUnsupported(int err) { return err == ENOTSUP; }

}  // namespace

void TakeExtendedAttributesOf(File& file, const File& original) {
  std::vector<char> names(4096);
  ssize_t size;
  while ((size = Checked(SystemCall::kAttribute, original.Path(), [&] {
            return ::flistxattr(original.Native(), names.data(), names.size());
          })) < 0 &&
         errno == ERANGE)
    names.resize(names.size() * 4);
  if (size < 0) {
    if (AttributesUnsupported(errno)) return;
    ThrowIoError(errno, original.Path());
  }
  std::vector<char> value(4096);
  for (std::string_view list(names.data(), static_cast<std::size_t>(size)); !list.empty();) {
    const std::string name(list.substr(0, list.find('\0')));
    list.remove_prefix(std::min(list.size(), name.size() + 1));
    if (!Copied(name)) continue;
    ssize_t length;
    while ((length = Checked(SystemCall::kAttribute, original.Path(), [&] {
              return ::fgetxattr(original.Native(), name.c_str(), value.data(), value.size());
            })) < 0 &&
           errno == ERANGE)
      value.resize(value.size() * 4);
    if (length < 0) ThrowIoError(errno, original.Path());
    if (ErrorOf(SystemCall::kAttribute, file.Path(), [&] {
          return ::fsetxattr(file.Native(), name.c_str(), value.data(), static_cast<std::size_t>(length), 0);
        }) != 0)
      ThrowIoError(errno, file.Path());
  }
}

}  // namespace posix

}  // namespace kirlat
