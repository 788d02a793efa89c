#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "convert/passes/code_pages.h"
#include <kirlat/convert.h>
#include "convert/text/text_input.h"
#include "convert/text/text_output.h"

namespace kirlat {

// A character of an escape that the code page lacks, which became "?".
struct LostCharacter {
  std::uint32_t codePoint;
  std::size_t line;  // counted from 1, as TextInput::Line counts
};

// What the decoding pass met, beyond the text it wrote.
struct DecodingSummary {
  std::size_t escapes = 0;      // escapes decoded
  bool plainHighBytes = false;  // bytes above 0x7F outside escapes
  std::size_t lost = 0;         // escapes of characters that the code page lacks
  std::optional<LostCharacter> firstLost;

  // 8-bit text and not one escape: a Russian TeX file, not an SW document.
  bool LooksConverted() const { return escapes == 0 && plainHighBytes; }
};

// The decoding pass of an SW document: each escape "\UNICODE{0x...}" becomes one byte of the code
// page, "?" where the code page lacks the character; every other byte is copied.
//
// An escape begins with "\UNICODE" and takes 15 characters, whose 12th to 14th are three digits; the
// characters in between and the last are not looked at. The exact forms with two, four, five or six
// digits are decoded whole: "\UNICODE{0xAB}" and "\UNICODE{0x2116}", which our encoder writes for «,
// № and the like, and "\UNICODE{0x1F600}" for a character beyond 16 bits. An escape that the text
// ends inside is copied as it is. An escape of the end-of-text mark, which would end the text for
// whatever reads the result, stops the pass with EndOfTextEscapeError.
DecodingSummary DecodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage);

// The same pass with the UTF-8 bytes of each escape's code point in place of a code page's byte. An
// escape of a surrogate or of a value above 10FFFF stops it with NoSuchCharacterError.
DecodingSummary DecodeEscapesToUtf8(TextInput& input, TextOutput& output);

// Memory that the passes into memory fill, from `at` up to `end`; `at` moves past each character
// as it is written, so that the text decoded before a failure is known too.
struct DecodingRoom {
  char* at;
  char* end;
};

// The same passes into memory, for a pass that reads the decoded text as it is made: each call
// decodes into `room`, more than a character's bytes, until at most a character's are left or the
// input ends, adding to `summary`, and returns how many it wrote: 0 only once the input has ended.
std::size_t DecodeEscapesInto(TextInput& input, DecodingRoom& room, const CodePage& codePage,
                              DecodingSummary& summary);
std::size_t DecodeEscapesToUtf8Into(TextInput& input, DecodingRoom& room, DecodingSummary& summary);

}  // namespace kirlat
