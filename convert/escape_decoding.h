#pragma once

#include <cstddef>

#include "code_pages.h"
#include "include/kirlat/convert.h"
#include "text_input.h"
#include "text_output.h"

namespace kirlat {

// What the decoding pass met, beyond the text it wrote.
struct DecodingSummary {
  std::size_t escapes = 0;      // escapes decoded
  bool plainHighBytes = false;  // bytes above 0x7F outside escapes

  // 8-bit text and not one escape: a Russian TeX file, not an SW document.
  bool LooksConverted() const { return escapes == 0 && plainHighBytes; }
};

// The decoding pass of an SW document: each escape "\UNICODE{0x...}" becomes one byte of the code
// page, "?" where the code page lacks the character; every other byte is copied.
//
// An escape begins with "\UNICODE" and takes 15 characters, whose 12th to 14th are three digits; the
// characters in between and the last are not looked at. The exact forms with two or four digits,
// "\UNICODE{0xAB}" and "\UNICODE{0x2116}", which our encoder writes for «, № and the like, are
// decoded whole. An escape that the text ends inside is copied as it is.
DecodingSummary DecodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage);

}  // namespace kirlat
