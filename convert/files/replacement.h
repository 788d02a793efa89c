#pragma once

#include <string>

#include <kirlat/convert.h>

#include "convert/files/file.h"

namespace kirlat {

// A document whose owner or group the result cannot be given: it would change hands, and its owner
// could no longer write it.
class ForeignOwnerError : public RefusedFileError {
 public:
  ForeignOwnerError();
};

// The result, still private, takes what says who owns the document and who may read and write it:
// owner and group, permissions, access lists and the user's attributes, or the conversion fails
// before anything takes a name (ForeignOwnerError where the owner is not ours to give).
void TakeAccessOf(File& result, const File& document);

// The document's previous content under the backup's name, as a second name of the document's own
// file, which replaces an old backup in one step. Before the result takes the document's name, so
// that the previous content never has only a name of ours, which a kill could leave behind. False
// where the file system has no such names: nothing is done then.
bool KeepAsBackup(File& document, const std::string& backup, const std::string& folder);

}  // namespace kirlat
