#pragma once

#include <string>

#include "convert/files/file.h"

namespace kirlat {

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
  // Takes the name `path` in one step, in place of `document`, the file that has it and that this
  // run holds open: a name of its own in `folder` first, where it has none. A system whose rename
  // cannot replace a file held open has `document` closed first.
  void Replace(const std::string& path, const std::string& folder, File& document);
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
