/*
 * Builds the refusal's message, which names the link's target as the file to convert.
 */
#include "convert/files/document_file.h"

namespace kirlat {

SymbolicLinkError::SymbolicLinkError(const std::string& target)
    : RefusedFileError("The file is a symbolic link to " + target + "; convert that file itself") {}

}  // namespace kirlat
