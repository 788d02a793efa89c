#pragma once

#include <cstdint>

namespace kirlat {

// The code points that UTF-8 holds: all but the surrogates, which only pair up in UTF-16, and
// nothing above 10FFFF.
constexpr bool IsUnicodeScalar(std::uint32_t codePoint) {
  return codePoint < 0xD800 || (codePoint > 0xDFFF && codePoint <= 0x10FFFF);
}

// Writes the one to four bytes of `codePoint`, a Unicode scalar value, at `out`; returns their end.
constexpr char* WriteUtf8(char* out, std::uint32_t codePoint) {
  const auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
  if (codePoint < 0x80) {
    *out = byte(codePoint);
    return out + 1;
  }
  if (codePoint < 0x800) {
    out[0] = byte(0xC0 | codePoint >> 6);
    out[1] = byte(0x80 | (codePoint & 0x3F));
    return out + 2;
  }
  if (codePoint < 0x10000) {
    out[0] = byte(0xE0 | codePoint >> 12);
    out[1] = byte(0x80 | (codePoint >> 6 & 0x3F));
    out[2] = byte(0x80 | (codePoint & 0x3F));
    return out + 3;
  }
  out[0] = byte(0xF0 | codePoint >> 18);
  out[1] = byte(0x80 | (codePoint >> 12 & 0x3F));
  out[2] = byte(0x80 | (codePoint >> 6 & 0x3F));
  out[3] = byte(0x80 | (codePoint & 0x3F));
  return out + 4;
}

}  // namespace kirlat
