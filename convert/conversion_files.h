#pragma once

#include <sys/stat.h>

#include <string>

#include "file.h"
#include "include/kirlat/convert.h"

namespace kirlat {

// A document given as a symbolic link: converting it would put a file in the link's place.
class SymbolicLinkError : public RefusedFileError {
 public:
  explicit SymbolicLinkError(const std::string& target);
};

// A document whose owner or group the result cannot be given: it would change hands, and its owner
// could no longer write it.
class ForeignOwnerError : public RefusedFileError {
 public:
  ForeignOwnerError();
};

// The document to convert: an existing regular file, locked exclusively for the whole conversion,
// so that a second conversion of it fails at once with error 32 instead of racing this one.
File OpenDocumentFile(const std::string& path);

// Whether another open file holds a lock on the file at `path`: a conversion is at work on it.
bool HeldByAnother(const std::string& path);

// The document's previous content under the backup's name, as a second name of the document's own
// file, which replaces an old backup in one step. Before the result takes the document's name, so
// that the previous content never has only a name of ours, which a kill could leave behind. False
// where the file system has no such names: nothing is done then.
bool KeepAsBackup(File& document, const std::string& backup, const std::string& folder);

// A file that a conversion writes beside the document and that takes a name only when it is
// whole: the working file, and the merged result. It is made without a name where the file system
// allows (O_TMPFILE), so that no other program sees it and a kill leaves nothing behind; elsewhere
// under a unique hidden name, where the files of that form that no run holds any more (a run killed
// meanwhile left them) are removed first. It is locked exclusively from the start, so that once it
// takes the document's name no other conversion can take it for a document until this one is done.
// A name it takes goes again when it is destroyed, unless the name was kept: a failure leaves
// nothing of it.
class WorkingFile {
 public:
  // `folder` is where it is made; `path` names it in messages until it takes a name.
  WorkingFile(const std::string& folder, const std::string& path);
  WorkingFile(const WorkingFile&) = delete;
  WorkingFile& operator=(const WorkingFile&) = delete;
  ~WorkingFile();

  File& Content() { return file_; }

  // Takes the name `path`, which must be free: an existing file of that name is error 183.
  void TakeName(const std::string& path);
  // Takes a new hidden name in `folder`, freeing the one it had.
  void MoveAside(const std::string& folder);
  // Takes the name `path` in one step, in place of the file that has it: a name of its own in
  // `folder` first, where it has none.
  void Replace(const std::string& path, const std::string& folder);
  // Another step has moved it to `path`, as an exchange of two names does.
  void Moved(const std::string& path) { name_ = path; }
  // The name it has now stays.
  void Keep() { kept_ = true; }

  // Takes and keeps the name `path` if it is free, for a failure after which the content is worth
  // keeping; never replaces a file, never throws. Whether it took the name.
  bool KeepAs(const std::string& path) noexcept;

 private:
  File file_;
  std::string name_;  // empty while it has none
  bool kept_ = false;
};

}  // namespace kirlat
