#include "convert/files/replacement.h"

#include "convert/files/error_numbers.h"
#include "convert/files/file_system.h"
#include "convert/files/hidden_names.h"
#include "convert/files/second_names.h"

namespace kirlat {

ForeignOwnerError::ForeignOwnerError()
    : RefusedFileError(
          "The file belongs to another user or to a group you are not in, and the converted file "
          "could not be given them; nothing is changed") {}

bool KeepAsBackup(File& document, const std::string& backup, const std::string& folder) {
  RemoveName(backup);
  const SecondName given = GiveSecondName(document, backup);
  if (given != SecondName::kTaken) return given == SecondName::kGiven;
  // Another file took the backup's name meanwhile (a file whose backup name is the same, converted
  // at the same moment): ours goes over it, as the backup of the later conversion.
  for (int attempt = 1;; ++attempt) {
    const std::string hidden = HiddenName(folder);
    const SecondName hiddenGiven = GiveSecondName(document, hidden);
    if (hiddenGiven == SecondName::kTaken && attempt < kHiddenNameAttempts) continue;
    if (hiddenGiven != SecondName::kGiven) throw IoError(error_number::kAlreadyExists);
    try {
      RenameReplacing(hidden, backup);
    } catch (...) {
      RemoveName(hidden);
      throw;
    }
    return true;
  }
}

}  // namespace kirlat
