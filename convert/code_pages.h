#pragma once

#include <array>
#include <cstdint>

namespace kirlat {

// One of the two Cyrillic code pages, as flat tables both ways. The bytes 0x00 to 0x7F are ASCII
// in both; a character the code page lacks becomes "?".
class CodePage {
 public:
  static constexpr char kMissing = '?';

  // 866 (DOS Cyrillic) or 1251 (Windows Cyrillic); any other number throws std::invalid_argument.
  static const CodePage& ForNumber(int number);

  char16_t ToUnicode(unsigned char byte) const { return toUnicode_[byte]; }
  char FromUnicode(char16_t unit) const { return static_cast<char>(fromUnicode_[unit]); }

  explicit CodePage(const std::array<char16_t, 128>& upperHalf);

 private:
  std::array<char16_t, 256> toUnicode_;
  std::array<std::uint8_t, 65536> fromUnicode_;
};

}  // namespace kirlat
