#pragma once

#include <string>

#include <kirlat/convert.h>

#include "convert/files/file.h"

namespace kirlat {

// A document given as a symbolic link: converting it would put a file in the link's place.
class SymbolicLinkError : public RefusedFileError {
 public:
  explicit SymbolicLinkError(const std::string& target);
};

// The document to convert: an existing regular file, locked exclusively for the whole conversion,
// so that a second conversion of it fails at once with error 32 instead of racing this one.
File OpenDocumentFile(const std::string& path);

// Whether another open file holds a lock on the file at `path`: a conversion is at work on it.
bool HeldByAnother(const std::string& path);

}  // namespace kirlat
