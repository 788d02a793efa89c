#pragma once

#include <sys/stat.h>

#include <string>

#include "file.h"

namespace kirlat {

// The input of a conversion: an existing regular file, locked shared so that no other conversion
// writes it while we read it. A conflicting lock is error 32.
File OpenInputFile(const std::string& path);

// Whether another open file holds a lock on the file at `path` that a shared lock conflicts with:
// a conversion is writing it.
bool HeldByAnother(const std::string& path);

// The working file tmp.tex, made anew, private to its owner, and locked exclusively for as long as
// the returned File is open, so that a second conversion in the same folder gets error 32 instead
// of emptying ours. A stale tmp.tex is deleted once we hold its lock; a symbolic link of that name
// is deleted, never followed. The input itself under that name (by whatever spelling or link) is
// error 32, found before anything is written.
File CreateWorkingFile(const std::string& path, const struct stat& input);

// The result of the merge form, to stand under the document's name, with the owner and mode of
// the original, locked exclusively. Where the file system allows, it is written without a name
// and takes the document's name only when it is whole, so that a conversion killed half way
// leaves no part of it under that name; elsewhere it is made under the name from the start.
class ResultFile {
 public:
  ResultFile(const std::string& path, const struct stat& original);

  File& Content() { return file_; }
  // The whole result takes the document's name, which must still be free (else error 183).
  void TakeName();
  // After a failure: a part of the result must not pass for the document, whose next conversion
  // would delete the backup that holds the only whole copy.
  void RemoveName();

 private:
  File file_;
  bool unnamed_;
  struct stat created_;
};

}  // namespace kirlat
