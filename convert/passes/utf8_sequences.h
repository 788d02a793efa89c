#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kirlat {

// The UTF-8 form of code points, one sequence of one to four bytes each.

inline constexpr std::size_t kLongestUtf8Sequence = 4;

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

// One sequence read: its code point and its length in bytes; the length is 0 where the bytes begin
// no valid sequence.
struct Utf8Sequence {
  std::uint32_t codePoint;
  std::size_t length;
};

// The sequence at the start of `text`, which is not empty and holds the whole sequence unless the
// text ends first. No valid sequence begins with a continuation byte, nor with C0, C1 or F5 to FF,
// which begin only overlong forms or values above 10FFFF; nor is a sequence valid that a byte other
// than a continuation byte or the end of `text` cuts short, nor one in a longer form than its code
// point needs, nor one of a surrogate or of a value above 10FFFF.
constexpr Utf8Sequence ReadUtf8Sequence(std::string_view text) {
  constexpr Utf8Sequence kInvalid{0, 0};
  const auto byte = [&](std::size_t i) -> std::uint32_t { return static_cast<unsigned char>(text[i]); };
  const std::uint32_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  if (lead < 0xC2 || lead > 0xF4) return kInvalid;
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (text.size() < length) return kInvalid;
  std::uint32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return kInvalid;
    codePoint = codePoint << 6 | (byte(i) & 0x3F);
  }
  constexpr std::uint32_t kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kLowestOfLength[length] || !IsUnicodeScalar(codePoint)) return kInvalid;
  return {codePoint, length};
}

}  // namespace kirlat
