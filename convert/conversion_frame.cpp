#include "conversion_frame.h"

#include <fcntl.h>

#include "conversion_files.h"
#include "file_names.h"
#include "io_error.h"

namespace kirlat {

OwnBackupError::OwnBackupError()
    : std::runtime_error("The file's backup would have its own name; rename the file to convert it") {}

namespace {

struct ConversionPaths {
  explicit ConversionPaths(const std::string& path)
      : document(path), working(WorkingFilePath(path)), backup(BackupFilePath(path)), folder(FolderOf(path)) {}

  const std::string& document;
  const std::string working;
  const std::string backup;
  const std::string folder;
};

// A document that is missing while its backup exists and another conversion holds the working file,
// or that is back a moment later, is in the middle of being replaced by another conversion: a
// conflict, not a missing file.
File OpenDocument(const ConversionPaths& paths) {
  try {
    return OpenInputFile(paths.document);
  } catch (const IoError& error) {
    struct stat status;
    if (error.Number() == error_number::kFileNotFound && StatusOf(paths.backup, status, true) == 0 &&
        (HeldByAnother(paths.working) || StatusOf(paths.document, status, true) == 0))
      throw IoError(error_number::kSharingViolation);
    throw;
  }
}

void RefuseOwnBackup(const ConversionPaths& paths, const struct stat& original) {
  if (paths.backup == paths.document) throw OwnBackupError();
  if (NameLeadsTo(paths.backup, original, true)) {
    // Another conversion may just have moved the document to its backup name.
    if (!NameLeadsTo(paths.document, original, true)) throw IoError(error_number::kSharingViolation);
    throw OwnBackupError();
  }
}

// Once we hold the working file no other conversion of this folder is past its first pass; if the
// document's name no longer leads to the file we read, one has replaced it meanwhile, and our
// result, made from the old content, must not go over its result. The working file we have just
// made goes again, so that the failure leaves nothing changed.
void EnsureStillNamed(const ConversionPaths& paths, const struct stat& original) {
  if (NameLeadsTo(paths.document, original, true)) return;
  DeleteFile(paths.working);
  throw IoError(error_number::kSharingViolation);
}

// The merge form's second pass, from the working file back to the document's name. The working file
// stays locked through `working` until it has been read back and deleted.
void WriteSecondPass(const ConversionPaths& paths, const File& working, const struct stat& original,
                     const Pass& secondPass) {
  File rereading = File::Open(paths.working, O_RDONLY | O_NOFOLLOW);
  if (!SameFile(rereading.Status(), working.Status())) throw IoError(error_number::kSharingViolation);
  ResultFile result(paths.document, original);
  try {
    TextInput input(rereading);
    TextOutput output(result.Content());
    secondPass(input, output);
    output.Close();
    result.TakeName();
    result.Content().Close();
  } catch (...) {
    result.RemoveName();
    throw;
  }
  rereading.Close();
}

// After a failure that came once the document had become the backup: the previous content goes back
// under the document's name, so that the document is where the user left it and converting it again
// works. Should that fail too, the content stays safe under the backup name.
void RestoreFromBackup(const ConversionPaths& paths) {
  try {
    RenameNoReplace(paths.backup, paths.document);
  } catch (const IoError&) {
  }
}

// Both first-pass files are closed (the working file's data on the disk, its lock still held), the
// old backup is deleted, and the document becomes the backup; then the result takes the document's
// name, or the document gets its name back.
void ReplaceWithBackup(const ConversionPaths& paths, File& input, TextOutput& output, File& working,
                       const struct stat& original, const Pass& secondPass) {
  input.Close();
  output.Close();
  // The working file is private until now; it takes the document's owner and mode before its name.
  if (!secondPass) working.TakeOwnerAndModeOf(original);
  DeleteFile(paths.backup);  // a backup that stays makes the rename below fail with 183
  RenameNoReplace(paths.document, paths.backup);
  try {
    if (secondPass)
      WriteSecondPass(paths, working, original, secondPass);
    else
      RenameNoReplace(paths.working, paths.document);
  } catch (...) {
    RestoreFromBackup(paths);
    throw;
  }
  SyncFolder(paths.folder);
  if (secondPass) DeleteFile(paths.working);  // one left behind is harmless: the next conversion replaces it
}

}  // namespace

void ConvertInPlace(const std::string& path, const Pass& firstPass, const Pass& secondPass) {
  const ConversionPaths paths(path);
  File input = OpenDocument(paths);
  const struct stat original = input.Status();
  RefuseOwnBackup(paths, original);
  File working = CreateWorkingFile(paths.working, original);
  EnsureStillNamed(paths, original);

  TextInput text(input);
  TextOutput result(working);
  firstPass(text, result);
  ReplaceWithBackup(paths, input, result, working, original, secondPass);
}

}  // namespace kirlat
