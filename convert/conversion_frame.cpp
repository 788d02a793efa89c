#include "conversion_frame.h"

#include <optional>

#include "conversion_files.h"
#include "file_names.h"
#include "io_error.h"

namespace kirlat {

OwnBackupError::OwnBackupError()
    : std::runtime_error("The file's backup would have its own name; rename the file to convert it") {}

AlreadyConvertedError::AlreadyConvertedError()
    : RefusedFileError("The file holds 8-bit text and no SW escape: it is converted already") {}

namespace {

// Another file under the document's name than the one we read: someone replaced the document
// meanwhile. A conflict like any other, but the working file made from the old content is of no use.
class DocumentReplacedError : public IoError {
 public:
  DocumentReplacedError() : IoError(error_number::kSharingViolation) {}
};

struct ConversionPaths {
  explicit ConversionPaths(const std::string& path)
      : document(path), working(WorkingFilePath(path)), backup(BackupFilePath(path)), folder(FolderOf(path)) {}

  const std::string& document;
  const std::string working;
  const std::string backup;
  const std::string folder;
};

// The document is locked, but a program that knows nothing of locks may have put another file
// under its name meanwhile (an editor saving it), and so may another conversion in the moment
// between our open and our lock; our result, made from the old content, must not go over that one.
void EnsureStillNamed(const ConversionPaths& paths, const struct stat& original) {
  if (!NameLeadsTo(paths.document, original, true)) throw DocumentReplacedError();
}

// A document that is missing while its backup is locked is in the middle of being replaced by
// another conversion, which holds the old content there; so is one that is back a moment later,
// when that conversion has just finished. A conflict, not a missing file.
File OpenDocument(const ConversionPaths& paths) {
  try {
    File document = OpenDocumentFile(paths.document);
    EnsureStillNamed(paths, document.Status());
    return document;
  } catch (const IoError& error) {
    struct stat status;
    if (error.Number() == error_number::kFileNotFound &&
        (HeldByAnother(paths.backup) || StatusOf(paths.document, status, true) == 0))
      throw IoError(error_number::kSharingViolation);
    throw;
  }
}

void RefuseOwnBackup(const ConversionPaths& paths, const struct stat& original) {
  if (paths.backup == paths.document || NameLeadsTo(paths.backup, original, true)) throw OwnBackupError();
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

// The old backup is deleted, the document becomes the backup, and the whole, flushed result takes
// the document's name; or, should that fail, the document gets its name back. The folder is then
// to be flushed, so that the new names survive a power failure.
void ReplaceWithBackup(const ConversionPaths& paths, WorkingFile& result, const struct stat& original) {
  // The result is private until now; it takes the document's owner and mode before its name.
  result.Content().TakeOwnerAndModeOf(original);
  EnsureStillNamed(paths, original);
  DeleteFile(paths.backup);  // a backup that stays makes the rename below fail with 183
  RenameNoReplace(paths.document, paths.backup);
  try {
    result.TakeName(paths.document);
  } catch (...) {
    RestoreFromBackup(paths);
    throw;
  }
}

// Runs `pass` from `source` to `target`, whose content is then flushed to the disk when it is to
// become the document.
void RunPass(const Pass& pass, File& source, File& target, bool durable) {
  TextInput input(source);
  TextOutput output(target);
  pass(input, output);
  if (durable)
    output.Close();
  else
    output.Flush();
}

// The working file's content, after a failure that leaves it worth looking at (the text decoded
// before a broken escape, or the whole result when the renames failed), keeps the name tmp.tex
// where that name is free. The document is then unchanged under its own name.
template <typename Step>
void KeepingWorkingFileOnFailure(WorkingFile& working, const ConversionPaths& paths, Step step) {
  try {
    step();
  } catch (const RefusedFileError&) {
    throw;
  } catch (const DocumentReplacedError&) {
    throw;
  } catch (...) {
    working.KeepAs(paths.working);
    throw;
  }
}

}  // namespace

void ConvertInPlace(const std::string& path, const Pass& firstPass, const Pass& secondPass) {
  const ConversionPaths paths(path);
  File document = OpenDocument(paths);
  const struct stat original = document.Status();
  RefuseOwnBackup(paths, original);

  // Both stay open, and so locked, until the conversion is done.
  WorkingFile working(paths.folder, paths.working);
  std::optional<WorkingFile> merged;
  KeepingWorkingFileOnFailure(working, paths, [&] {
    RunPass(firstPass, document, working.Content(), !secondPass);
    if (secondPass) {
      merged.emplace(paths.folder, paths.document);
      working.Content().Rewind();
      RunPass(secondPass, working.Content(), merged->Content(), true);
    }
    ReplaceWithBackup(paths, merged ? *merged : working, original);
  });
  SyncFolder(paths.folder);
  // The result has its name: the conversion is done, whatever closing a descriptor we only read
  // from may say.
  try {
    document.Close();
  } catch (const IoError&) {
  }
}

}  // namespace kirlat
