#include "convert/files/working_file.h"

#include <fcntl.h>

#include <cerrno>

#include "convert/files/error_numbers.h"
#include "convert/files/file_system.h"
#include "convert/files/posix/file_calls.h"
#include "convert/files/file_names.h"
#include "convert/files/hidden_names.h"
#include "convert/files/posix/transit_name.h"

namespace kirlat {

using namespace posix;

namespace {

// A file system without unnamed files says so in one of these ways; naming an unnamed file goes
// through /proc, and without it the file cannot be named at all.
bool UnnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

bool CanNameUnnamedFiles() { return StatusOf("/proc/self/fd", true).has_value(); }

// Made and then locked, which are two steps: another run may take the file for an abandoned one in
// between, and hold it a moment or remove its name. Another name is made then.
File CreateHidden(const std::string& folder, std::string& hiddenName) {
  int error = EEXIST;
  for (int attempt = 0; attempt < kHiddenNameAttempts && (error == EEXIST || error == EWOULDBLOCK); ++attempt) {
    hiddenName = HiddenName(folder);
    File file = TryOpen(hiddenName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, error);
    if (!file.IsOpen()) continue;
    error = TryLock(file, true);
    if (error == 0 && NameLeadsTo(hiddenName, file.Status(), false)) return file;
    if (error == 0) error = EWOULDBLOCK;
    RemoveName(hiddenName);
  }
  hiddenName.clear();
  ThrowIoError(error, folder + "/");
}

}  // namespace

WorkingFile::WorkingFile(const std::string& folder, const std::string& path) {
  int error = EOPNOTSUPP;
  if (CanNameUnnamedFiles()) file_ = TryCreateUnnamed(folder, path, error);
  if (file_.IsOpen()) {
    if (const int lockError = TryLock(file_, true)) ThrowIoError(lockError, path);
    return;
  }
  if (!UnnamedFilesUnsupported(error)) ThrowIoError(error, path);
  RemoveAbandonedHiddenFiles(folder);
  file_ = CreateHidden(folder, name_);
}

WorkingFile::~WorkingFile() {
  if (!kept_ && !name_.empty()) RemoveName(name_);
}

void WorkingFile::TakeName(const std::string& path) {
  if (!name_.empty())
    RenameNoReplace(name_, path);
  else if (const int error = TryLinkTo(file_, path))
    ThrowIoError(error, path);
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

void WorkingFile::Replace(const std::string& path, const std::string& folder, File&) {
  if (name_.empty()) {
    const std::string transit = TransitName(folder, path);
    RemoveIfAbandoned(transit);
    if (const int error = TryLinkTo(file_, transit); error == 0)
      name_ = transit;
    else if (error == EEXIST)  // another document's, whose name's hash is the same
      MoveAside(folder);
    else
      ThrowIoError(error, transit);
  }
  RenameReplacing(name_, path);
  name_ = path;
}

}  // namespace kirlat
