#pragma once

#include <string>
#include <string_view>

namespace kirlat::posix {

// The hidden name that the result of a conversion of `document` takes for the moment before it
// takes the document's own: Linux can rename a file only by a name, and an unnamed file must be
// given one first.
std::string TransitName(const std::string& folder, std::string_view document);

}  // namespace kirlat::posix
