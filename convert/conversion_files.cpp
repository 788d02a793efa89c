#include "conversion_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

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

constexpr std::string_view kHiddenPrefix = ".kirlat-";
constexpr std::string_view kHiddenDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kHiddenDigitCount = 12;

std::string InFolder(const std::string& folder, std::string_view name) {
  return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

// Hidden, and unlikely to be anyone's file; O_EXCL makes sure of it.
std::string HiddenName(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  std::string name(kHiddenPrefix);
  for (std::size_t i = 0; i < kHiddenDigitCount; ++i) name += kHiddenDigits[random() % kHiddenDigits.size()];
  return InFolder(folder, name);
}

// The hidden name that the result of a conversion of `document` takes for the moment before it
// takes the document's own: the same for every conversion of the document, and only one at a time
// may convert it, so it is this run's own while the document is locked, and a run killed in that
// moment leaves it where the next conversion of the document finds it. Of a 64-bit hash of the
// file's name (FNV-1a), so that names of any length give a name of the same form as the others.
std::string TransitName(const std::string& folder, std::string_view document) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : document.substr(document.rfind('/') + 1)) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  std::string name(kHiddenPrefix);
  for (std::size_t i = 0; i < kHiddenDigitCount; ++i, hash /= kHiddenDigits.size()) name += kHiddenDigits[hash % kHiddenDigits.size()];
  return InFolder(folder, name);
}

bool IsHiddenName(std::string_view name) {
  return name.size() == kHiddenPrefix.size() + kHiddenDigitCount && name.starts_with(kHiddenPrefix) &&
         name.find_first_not_of(kHiddenDigits, kHiddenPrefix.size()) == std::string_view::npos;
}

constexpr int kHiddenNameAttempts = 16;

// A hidden file that no run holds: one killed while it wrote there, which a file system without
// unnamed files leaves behind. A file that a run holds is locked, and one of ours that is to become
// a document's or a backup's holds the same content as that name: neither is removed. Removing is
// a courtesy, so a failure to is no failure of the conversion.
void RemoveIfAbandoned(const std::string& path) {
  int error;
  File file = File::TryOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, error);
  if (!file.IsOpen() || file.TryLock(LOCK_EX) != 0) return;
  if (NameLeadsTo(path, file.Status(), false)) DeleteFile(path);
}

void RemoveAbandonedHiddenFiles(const std::string& folder) {
  try {
    for (const std::string& name : FolderEntries(folder))
      if (IsHiddenName(name)) RemoveIfAbandoned(InFolder(folder, name));
  } catch (const IoError&) {
  }
}

// Made and then locked, which are two steps: another run may take the file for an abandoned one in
// between, and hold it a moment or remove its name. Another name is made then.
File CreateHidden(const std::string& folder, std::string& hiddenName) {
  int error = EEXIST;
  for (int attempt = 0; attempt < kHiddenNameAttempts && (error == EEXIST || error == EWOULDBLOCK); ++attempt) {
    hiddenName = HiddenName(folder);
    File file = File::TryOpen(hiddenName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, error);
    if (!file.IsOpen()) continue;
    error = file.TryLock(LOCK_EX);
    if (error == 0 && NameLeadsTo(hiddenName, file.Status(), false)) return file;
    if (error == 0) error = EWOULDBLOCK;
    DeleteFile(hiddenName);
  }
  hiddenName.clear();
  ThrowIoError(error, folder + "/");
}

// A file system without a second name for a file says so in one of these ways.
bool SecondNamesUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == EMLINK; }

}  // namespace

SymbolicLinkError::SymbolicLinkError(const std::string& target)
    : RefusedFileError("The file is a symbolic link to " + target + "; convert that file itself") {}

ForeignOwnerError::ForeignOwnerError()
    : RefusedFileError(
          "The file belongs to another user or to a group you are not in, and the converted file "
          "could not be given them; nothing is changed") {}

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

bool KeepAsBackup(File& document, const std::string& backup, const std::string& folder) {
  DeleteFile(backup);
  const int error = document.TryLinkTo(backup);
  if (SecondNamesUnsupported(error)) return false;
  if (error != EEXIST) {
    if (error != 0) ThrowIoError(error, backup);
    return true;
  }
  // Another file took the backup's name meanwhile (a file whose backup name is the same, converted
  // at the same moment): ours goes over it, as the backup of the later conversion.
  for (int attempt = 1;; ++attempt) {
    const std::string hidden = HiddenName(folder);
    const int hiddenError = document.TryLinkTo(hidden);
    if (hiddenError == EEXIST && attempt < kHiddenNameAttempts) continue;
    if (hiddenError != 0) ThrowIoError(hiddenError, hidden);
    try {
      RenameReplacing(hidden, backup);
    } catch (...) {
      DeleteFile(hidden);
      throw;
    }
    return true;
  }
}

WorkingFile::WorkingFile(const std::string& folder, const std::string& path) {
  int error = EOPNOTSUPP;
  if (CanNameUnnamedFiles()) file_ = File::TryCreateUnnamed(folder, path, error);
  if (file_.IsOpen()) {
    Lock(file_, LOCK_EX);
    return;
  }
  if (!UnnamedFilesUnsupported(error)) ThrowIoError(error, path);
  RemoveAbandonedHiddenFiles(folder);
  file_ = CreateHidden(folder, name_);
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

void WorkingFile::Replace(const std::string& path, const std::string& folder) {
  if (name_.empty()) {
    const std::string transit = TransitName(folder, path);
    RemoveIfAbandoned(transit);
    if (const int error = file_.TryLinkTo(transit); error == 0)
      name_ = transit;
    else if (error == EEXIST)  // another document's, whose name's hash is the same
      MoveAside(folder);
    else
      ThrowIoError(error, transit);
  }
  RenameReplacing(name_, path);
  name_ = path;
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
