#include "convert/conversion_frame.h"

#include <algorithm>

#include "convert/files/document_file.h"
#include "convert/files/ending_held_back.h"
#include "convert/files/error_numbers.h"
#include "convert/files/file_names.h"
#include "convert/files/file_system.h"
#include "convert/files/replacement.h"
#include "convert/files/working_file.h"
#include "convert/text/end_mark_warning.h"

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

// Whether the file under the document's name is still the one we read, unchanged: the document is
// locked, but a program that knows nothing of locks may have put another file under its name
// meanwhile (an editor saving it) or written into it, and so may another conversion in the moment
// between our open and our lock. Our result, made from the old content, must not go over that.
void EnsureUnchanged(const ConversionPaths& paths, const FileStatus& original) {
  const auto now = StatusOf(paths.document, true);
  if (!now || !SameFile(*now, original) || now->size != original.size || now->modified != original.modified ||
      now->changed != original.changed)
    throw DocumentReplacedError();
}

// The same once the backup's name was added to the document's file, which moved its change time,
// as another run may move it again by taking a shared backup name from it: the name still leads to
// the file, and its content is still the one we read.
void EnsureStillUnchanged(const ConversionPaths& paths, const FileStatus& original) {
  const auto now = StatusOf(paths.document, true);
  if (!now || !SameFile(*now, original) || now->size != original.size || now->modified != original.modified)
    throw DocumentReplacedError();
}

// A document that is missing while its backup is locked is in the middle of being replaced by
// another conversion, which holds the old content there; so is one that is back a moment later,
// when that conversion has just finished. A conflict, not a missing file.
File OpenDocument(const ConversionPaths& paths) {
  try {
    File document = OpenDocumentFile(paths.document);
    EnsureUnchanged(paths, document.Status());
    return document;
  } catch (const IoError& error) {
    if (error.Number() == error_number::kFileNotFound &&
        (HeldByAnother(paths.backup) || StatusOf(paths.document, true).has_value()))
      throw IoError(error_number::kSharingViolation);
    throw;
  }
}

// A document whose name ends in ".~te", in any letter case: its backup would be the document itself,
// under its own name or under one that a file system blind to case takes for it.
void RefuseOwnBackup(const ConversionPaths& paths) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (std::ranges::equal(paths.backup, paths.document, {}, lower, lower)) throw OwnBackupError();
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

// A backup the user made read-only is protected, as on the system the backups come from: it stays,
// and the conversion stops (error 183) before anything has changed; so does a folder of its name.
void EnsureBackupReplaceable(const std::string& backup) {
  const auto status = StatusOf(backup, false);
  if (status && (status->kind == FileKind::kFolder || (status->kind == FileKind::kRegular && status->readOnly)))
    throw IoError(error_number::kAlreadyExists);
}

// Where the file system has no second names for a file: the result steps aside, the document
// becomes the backup, and the result takes the document's name, or the document gets its name
// back. For a moment the document's name stands empty.
void ReplaceByRenames(const ConversionPaths& paths, WorkingFile& result) {
  result.MoveAside(paths.folder);
  RenameReplacing(paths.document, paths.backup);
  try {
    result.TakeName(paths.document);
  } catch (...) {
    RestoreFromBackup(paths);
    throw;
  }
  result.Keep();
}

// The result, whole and flushed, takes the document's owner, mode and access lists; the document's
// file takes the backup's name as a second name; then the result takes the document's name in one
// step. Every name involved is the document's, its backup's or one of this run's own, so no other
// run can put its file between: at every moment the document's name holds the previous content or
// the new one, and the previous content always has a name the user knows.
void ReplaceWithBackup(const ConversionPaths& paths, File& document, WorkingFile& result,
                       const FileStatus& original) {
  TakeAccessOf(result.Content(), document);
  EnsureUnchanged(paths, original);
  EnsureBackupReplaceable(paths.backup);
  const EndingHeldBack held;
  // The backup's name may be the document's file already: a second conversion that failed or was
  // killed in the moment before the result took the document's name left it so.
  if (!NameLeadsTo(paths.backup, original, false) && !KeepAsBackup(document, paths.backup, paths.folder))
    return ReplaceByRenames(paths, result);
  // An editor may have saved the document while the backup was made.
  EnsureStillUnchanged(paths, original);
  result.Replace(paths.document, paths.folder, document);
  result.Keep();
}

// How much of the document a pass has read, and whether it read to the end.
struct DocumentRead {
  std::size_t bytes = 0;
  bool whole = false;
};

// Runs `pass` from the document into the result, whose content is then flushed to the disk; what
// the pass and the document's end have to tell.
Warnings RunPass(const Pass& pass, File& document, const FileStatus& original, DocumentRead& read, File& result) {
  TextInput input(
      [&](char* buffer, std::size_t size) {
        const std::size_t count = document.Read(buffer, size);
        read.bytes += count;
        read.whole = count == 0;
        return count;
      },
      [&](std::uint64_t offset, char* buffer, std::size_t size) { return document.ReadAt(offset, buffer, size); });
  TextOutput output(result);
  Warnings warnings = pass(input, output);
  output.Close();
  if (const auto mark = input.EndMark())
    AddEndMarkWarning(*mark, original.size - *mark - 1, true, warnings);
  return warnings;
}

// The end of the part of the document that a failed conversion had read.
struct EndOfPartRead {};

// After a failure, the text that `textPass` makes of the part of the document read before it, in a
// working file named tmp.tex where that name is free; the result, made in one pass, is not that
// text. The pass stops where the failure came, as it would have, and what it made before stays.
// Only the failure reported matters: one on the way here leaves no tmp.tex.
void KeepTextOfPartRead(const ConversionPaths& paths, File& document, DocumentRead read, const Pass& textPass) noexcept {
  try {
    WorkingFile working(paths.folder, paths.working);
    document.Rewind();
    TextInput input([&](char* buffer, std::size_t size) -> std::size_t {
      if (read.bytes == 0) {
        if (read.whole) return 0;
        throw EndOfPartRead();
      }
      const std::size_t count = document.Read(buffer, std::min(size, read.bytes));
      if (count == 0) throw EndOfPartRead();  // shorter than it was: someone else's doing
      read.bytes -= count;
      return count;
    });
    TextOutput output(working.Content());
    try {
      textPass(input, output);
    } catch (...) {
    }
    output.Flush();
    working.KeepAs(paths.working);
  } catch (...) {
  }
}

// After a failure that leaves the text worth looking at (the text decoded before a broken escape,
// or the whole result when the renames failed), `keep` keeps it under the name tmp.tex where that
// name is free. The document is then unchanged under its own name. After a failed write (a full
// disk, say) the part written would only take up the room that is missing, and for a refused file,
// a replaced document or another run's or program's hold on it (error 32 in all) there is nothing
// to look at.
template <typename Keep, typename Step>
void KeepingTextOnFailure(Keep keep, Step step) {
  try {
    step();
  } catch (const RefusedFileError&) {
    throw;
  } catch (const IoError& error) {
    if (error.Number() != error_number::kDiskFull && error.Number() != error_number::kSharingViolation) keep();
    throw;
  } catch (...) {
    keep();
    throw;
  }
}

// Once the result has the document's name the conversion has succeeded; a folder that cannot be
// flushed (one the user may not list, say) only makes the new names less durable.
Warnings FlushFolder(const std::string& folder) {
  try {
    SyncFolder(folder);
    return {};
  } catch (const IoError& error) {
    return {"The folder could not be flushed to the disk (" + std::string(error.what()) +
            "): the conversion is done, but a power failure now could undo it"};
  }
}

}  // namespace

Warnings ConvertInPlace(const std::string& path, const Pass& pass, const Pass& textOnFailure) {
  const ConversionPaths paths(path);
  File document = OpenDocument(paths);
  const FileStatus original = document.Status();
  RefuseOwnBackup(paths);

  // Both stay open, and so locked, until the conversion is done. A result that is the text to keep
  // after a failure is the working file, and named so in messages.
  WorkingFile result(paths.folder, textOnFailure ? paths.document : paths.working);
  DocumentRead read;
  const auto keep = [&] {
    if (textOnFailure)
      KeepTextOfPartRead(paths, document, read, textOnFailure);
    else
      result.KeepAs(paths.working);
  };
  Warnings warnings;
  KeepingTextOnFailure(keep, [&] {
    warnings = RunPass(pass, document, original, read, result.Content());
    ReplaceWithBackup(paths, document, result, original);
  });
  // The result has its name: the conversion is done, whatever closing a descriptor we only read
  // from may say.
  try {
    document.Close();
  } catch (const IoError&) {
  }
  for (std::string& warning : FlushFolder(paths.folder)) warnings.push_back(std::move(warning));
  return warnings;
}

}  // namespace kirlat
