#pragma once

#include <cstddef>
#include <string>
#include <vector>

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
std::string SwDocument(std::size_t size, unsigned seed);

// A Russian TeX file in code page 1251 of about `size` bytes, lines with CR LF.
std::string RussianTexDocument(std::size_t size, unsigned seed);

// One way of converting a file in place, as a command line without the file.
struct Conversion {
  std::string name;
  std::vector<std::string> command;

  std::vector<std::string> On(const std::string& file) const;
};

const Conversion& FromSwMerging();  // the program: fromsw always merges
const Conversion& FromSwPlain();    // the engine without the merge pass, through the driver
const Conversion& ToSw();           // the program

// What an uninterrupted conversion makes of `content`, converted alone in a folder of its own.
// Results are remembered, so asking again costs nothing.
std::string ConvertedAlone(const Conversion& conversion, const std::string& content);

}  // namespace kirlat::testing
