#include "conversion_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "file_names.h"
#include "io_error.h"

namespace kirlat {

namespace {

void Lock(File& file, int operation) {
  if (const int err = file.TryLock(operation)) ThrowIoError(err, file.Path());
}

// A file system without unnamed files says so in one of these ways; naming an unnamed file goes
// through /proc, and without it the file cannot be named at all.
bool UnnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

bool CanNameUnnamedFiles() {
  struct stat status;
  return StatusOf("/proc/self/fd", status, true) == 0;
}

// Hidden, and unlikely to be anyone's file; O_EXCL makes sure of it.
std::string HiddenName(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = folder + (folder.ends_with('/') ? ".kirlat-" : "/.kirlat-");
  for (int i = 0; i < 12; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
  return name;
}

constexpr int kHiddenNameAttempts = 16;

File CreateHidden(const std::string& folder, std::string& hiddenName) {
  int error = EEXIST;
  for (int attempt = 0; attempt < kHiddenNameAttempts && error == EEXIST; ++attempt) {
    hiddenName = HiddenName(folder);
    File file = File::TryOpen(hiddenName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, error);
    if (file.IsOpen()) return file;
  }
  hiddenName.clear();
  ThrowIoError(error, folder + "/");
}

}  // namespace

SymbolicLinkError::SymbolicLinkError(const std::string& target)
    : RefusedFileError("The file is a symbolic link to " + target + "; convert that file itself") {}

File OpenDocumentFile(const std::string& path) {
  // O_NONBLOCK so that a FIFO cannot hang the open; it changes nothing for a regular file. A link
  // would be replaced by a file and its target left unconverted: it is refused, naming the target.
  int error;
  File document = File::TryOpen(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW, 0, error);
  if (!document.IsOpen()) {
    if (error == ELOOP)
      if (const std::string target = LinkTarget(path); !target.empty()) throw SymbolicLinkError(target);
    ThrowIoError(error, path);
  }
  if (!S_ISREG(document.Status().st_mode)) throw IoError(error_number::kAccessDenied);
  Lock(document, LOCK_EX);
  return document;
}

bool HeldByAnother(const std::string& path) {
  int error;
  File file = File::TryOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, error);
  return file.IsOpen() && file.TryLock(LOCK_SH) == EWOULDBLOCK;
}

WorkingFile::WorkingFile(const std::string& folder, const std::string& path) {
  int error = EOPNOTSUPP;
  if (CanNameUnnamedFiles()) file_ = File::TryCreateUnnamed(folder, path, error);
  if (!file_.IsOpen()) {
    if (!UnnamedFilesUnsupported(error)) ThrowIoError(error, path);
    file_ = CreateHidden(folder, name_);
  }
  try {
    Lock(file_, LOCK_EX);
  } catch (...) {
    if (!name_.empty()) DeleteFile(name_);
    throw;
  }
}

WorkingFile::~WorkingFile() {
  if (!kept_ && !name_.empty()) DeleteFile(name_);
}

void WorkingFile::TakeName(const std::string& path) {
  if (name_.empty())
    file_.LinkTo(path);
  else
    RenameNoReplace(name_, path);
  name_ = path;
}

void WorkingFile::MoveAside(const std::string& folder) {
  for (int attempt = 1;; ++attempt) {
    try {
      return TakeName(HiddenName(folder));
    } catch (const IoError& error) {
      if (error.Number() != error_number::kAlreadyExists || attempt == kHiddenNameAttempts) throw;
    }
  }
}

bool WorkingFile::KeepAs(const std::string& path) noexcept {
  try {
    TakeName(path);
    Keep();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kirlat
