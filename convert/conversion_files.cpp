#include "conversion_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "file_names.h"
#include "io_error.h"

namespace kirlat {

namespace {

// A few rounds are enough: each retry means another conversion changed tmp.tex between two of
// our calls, and after that it holds the lock and we fail with 32.
constexpr int kWorkingFileAttempts = 8;

void Lock(File& file, int operation) {
  if (const int err = file.TryLock(operation)) ThrowIoError(err, file.Path());
}

// After taking a lock on a file opened by name: is the name still that file?
bool StillNamed(const File& file) { return NameLeadsTo(file.Path(), file.Status(), false); }

IoError SharingViolation() { return IoError(error_number::kSharingViolation); }

// The merge result, just created, locked exclusively. In the moment before, another conversion may
// have opened it as its input and locked it shared; that one fails at once on the working file,
// which we hold, and lets go. So we wait for it, but not for ever: a program that holds the lock
// for longer makes this fail with 32.
void LockSoon(File& result) {
  constexpr auto kPatience = std::chrono::seconds(2);
  constexpr auto kPause = std::chrono::milliseconds(1);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int err;
  while ((err = result.TryLock(LOCK_EX)) == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kPause);
  if (err != 0) ThrowIoError(err, result.Path());
}

// An existing tmp.tex: busy (error 32), the input itself (error 32), or stale and deleted.
void RemoveStaleWorkingFile(const std::string& path, const struct stat& input) {
  int error;
  File stale = File::TryOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, error);
  if (!stale.IsOpen()) {
    if (error == ELOOP) error = DeleteFile(path);  // a symbolic link: removed, its target untouched
    if (error != 0 && error != ENOENT) ThrowIoError(error, path);
    return;
  }
  if (SameFile(stale.Status(), input)) throw SharingViolation();
  if (const int err = stale.TryLock(LOCK_EX)) ThrowIoError(err, path);
  if (!StillNamed(stale)) return;
  if (const int err = DeleteFile(path); err != 0 && err != ENOENT) ThrowIoError(err, path);
}

}  // namespace

File OpenInputFile(const std::string& path) {
  // O_NONBLOCK so that a FIFO cannot hang the open; it changes nothing for a regular file.
  File input = File::Open(path, O_RDONLY | O_NONBLOCK);
  if (!S_ISREG(input.Status().st_mode)) throw IoError(error_number::kAccessDenied);
  Lock(input, LOCK_SH);
  return input;
}

bool HeldByAnother(const std::string& path) {
  int error;
  File file = File::TryOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, error);
  return file.IsOpen() && file.TryLock(LOCK_SH) == EWOULDBLOCK;
}

File CreateWorkingFile(const std::string& path, const struct stat& input) {
  for (int attempt = 0; attempt < kWorkingFileAttempts; ++attempt) {
    int error;
    File working = File::TryOpen(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, error);
    if (!working.IsOpen()) {
      if (error != EEXIST) ThrowIoError(error, path);
      RemoveStaleWorkingFile(path, input);
      continue;
    }
    Lock(working, LOCK_EX);
    // Another conversion may have taken our new file for a stale one and deleted it before we
    // locked it; then the name is its file now, and we start again.
    if (StillNamed(working)) return working;
  }
  throw SharingViolation();
}

namespace {

// Made under its name, the result can be opened by another conversion as its input before we lock
// it; an unnamed one cannot.
File CreateNamedResult(const std::string& path, const struct stat& original) {
  File result = File::Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  try {
    LockSoon(result);
    result.TakeOwnerAndModeOf(original);
  } catch (const IoError&) {
    DeleteFile(path);  // an empty file under the document's name would pass for the document
    throw;
  }
  return result;
}

// A file system without unnamed files says so in one of these ways.
bool UnnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

ResultFile::ResultFile(const std::string& path, const struct stat& original) {
  int error = EOPNOTSUPP;
  // Naming an unnamed file goes through /proc; without it, the file is made named.
  if (::access("/proc/self/fd", X_OK) == 0) file_ = File::TryCreateUnnamed(FolderOf(path), path, error);
  unnamed_ = file_.IsOpen();
  if (unnamed_) {
    Lock(file_, LOCK_EX);  // no other process can reach a file without a name
    file_.TakeOwnerAndModeOf(original);
  } else if (UnnamedFilesUnsupported(error)) {
    file_ = CreateNamedResult(path, original);
  } else {
    ThrowIoError(error, path);
  }
  created_ = file_.Status();
}

void ResultFile::TakeName() {
  if (unnamed_) file_.LinkToPath();
  unnamed_ = false;
}

void ResultFile::RemoveName() {
  if (!unnamed_ && NameLeadsTo(file_.Path(), created_, false)) DeleteFile(file_.Path());
}

}  // namespace kirlat
