#pragma once

#include <cstddef>
#include <string>

namespace kirlat::testing {

// Under AddressSanitizer the program and the tests run a few times slower and use more memory;
// the tests that size their work by time take smaller documents there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

// An SW document of about `size` bytes: Cyrillic words as escapes (two- to four-digit ones among
// them), TeX markup, and lines ending in blanks and "%" for the merge pass to join, with CR LF.
// Every document of at least 16 bytes holds an escape, so that it is never taken for one
// converted already.
std::string SwDocument(std::size_t size, unsigned seed);

// A Russian TeX file in code page 1251 of about `size` bytes, lines with CR LF.
std::string RussianTexDocument(std::size_t size, unsigned seed);

}  // namespace kirlat::testing
