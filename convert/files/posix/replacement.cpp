#include "convert/files/replacement.h"

#include <cerrno>

#include "convert/files/error_numbers.h"
#include "convert/files/file_system.h"
#include "convert/files/posix/file_calls.h"
#include "convert/files/hidden_names.h"

namespace kirlat {

using namespace posix;

ForeignOwnerError::ForeignOwnerError()
    : RefusedFileError(
          "The file belongs to another user or to a group you are not in, and the converted file "
          "could not be given them; nothing is changed") {}

void TakeAccessOf(File& result, const File& document) {
  const struct stat original = posix::StatusOf(document);
  if (const int error = TryTakeOwnerOf(result, original)) {
    if (error == EPERM) throw ForeignOwnerError();
    ThrowIoError(error, document.Path());
  }
  TakeModeOf(result, original);
  TakeExtendedAttributesOf(result, document);
}

namespace {

// A file system without a second name for a file says so in one of these ways.
bool SecondNamesUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == EMLINK; }

}  // namespace

bool KeepAsBackup(File& document, const std::string& backup, const std::string& folder) {
  DeleteFile(backup);
  const int error = TryLinkTo(document, backup);
  if (SecondNamesUnsupported(error)) return false;
  if (error != EEXIST) {
    if (error != 0) ThrowIoError(error, backup);
    return true;
  }
  // Another file took the backup's name meanwhile (a file whose backup name is the same, converted
  // at the same moment): ours goes over it, as the backup of the later conversion.
  for (int attempt = 1;; ++attempt) {
    const std::string hidden = HiddenName(folder);
    const int hiddenError = TryLinkTo(document, hidden);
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

}  // namespace kirlat
