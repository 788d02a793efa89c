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

  // Constant, so that both tables are made by the compiler: a program that converts one small file
  // neither builds nor touches the 64 KiB of the code page it does not use.
  constexpr explicit CodePage(const std::array<char16_t, 128>& upperHalf) {
    fromUnicode_.fill(static_cast<std::uint8_t>(kMissing));
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char16_t unit = byte < 0x80 ? static_cast<char16_t>(byte) : upperHalf[byte - 0x80];
      toUnicode_[byte] = unit;
      fromUnicode_[unit] = static_cast<std::uint8_t>(byte);
    }
  }

 private:
  std::array<char16_t, 256> toUnicode_{};
  std::array<std::uint8_t, 65536> fromUnicode_{};
};

}  // namespace kirlat
