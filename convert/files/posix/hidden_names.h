#pragma once

#include <string>
#include <string_view>

namespace kirlat::posix {

// The names of the files a run makes beside the document, ".kirlat-" and twelve digits of base 36:
// hidden, and unlikely to be anyone's file.

// `name` in `folder`.
std::string InFolder(const std::string& folder, std::string_view name);

// A new random one; O_EXCL, or a link that fails where it exists, makes sure it is ours.
std::string HiddenName(const std::string& folder);

// The one that the result of a conversion of `document` takes for the moment before it takes the
// document's own.
std::string TransitName(const std::string& folder, std::string_view document);

bool IsHiddenName(std::string_view name);

// How often a new random name is tried before the failure is the conversion's.
inline constexpr int kHiddenNameAttempts = 16;

// Removes the hidden file at `path` where no run holds it; a failure to is none of the conversion.
void RemoveIfAbandoned(const std::string& path);

}  // namespace kirlat::posix
