#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// The names of the files a run makes beside the document, ".kirlat-" and twelve digits of base 36:
// hidden, and unlikely to be anyone's file.

// A new random one in `folder`; a file made new, or a link that fails where the name exists, makes
// sure it is this run's.
std::string HiddenName(std::string_view folder);

bool IsHiddenName(std::string_view name);

// How often a new random name is tried before the failure is the conversion's.
inline constexpr int kHiddenNameAttempts = 16;

// Removes the hidden file at `path` where no run holds it, a run that was killed or a power failure
// having left it; a failure to is none of the conversion's.
void RemoveIfAbandoned(const std::string& path);

// Removes those that no run holds in `folder`.
void RemoveAbandonedHiddenFiles(const std::string& folder);

}  // namespace kirlat
