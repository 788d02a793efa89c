#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// Windows holds names and console text in UTF-16, the engine and the messages in UTF-8.

// A UTF-16 unit that belongs to no pair, which a Windows name may hold, becomes U+FFFD: such a
// name then reaches no file, and its conversion says so.
std::string Utf8Of(std::wstring_view text);

// Bytes that are not UTF-8 become U+FFFD.
std::wstring Utf16Of(std::string_view text);

}  // namespace kirlat
