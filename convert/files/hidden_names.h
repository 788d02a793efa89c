#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kirlat {

// The names of the files a run makes beside the document, ".kirlat-" and twelve digits of base 36:
// hidden, and unlikely to be anyone's file.

// A new random one in `folder`; a file made new, or a link that fails where the name exists, makes
// sure it is this run's.
std::string HiddenName(std::string_view folder);

// The one in `folder` whose digits are those of `number`, for a name that must be the same each
// time it is made.
std::string HiddenNameOf(std::string_view folder, std::uint64_t number);

bool IsHiddenName(std::string_view name);

// How often a new random name is tried before the failure is the conversion's.
inline constexpr int kHiddenNameAttempts = 16;

// Removes the hidden file at `path` where no run holds it, a run that was killed or a power failure
// having left it; a failure to is none of the conversion's.
void RemoveIfAbandoned(const std::string& path);

// Removes those that no run holds in `folder`.
void RemoveAbandonedHiddenFiles(const std::string& folder);

}  // namespace kirlat
