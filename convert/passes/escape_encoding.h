#pragma once

#include "convert/passes/code_pages.h"
#include "convert/text/text_input.h"
#include "convert/text/text_output.h"

namespace kirlat {

// What the encoding pass met, beyond the text it wrote.
struct EncodingSummary {
  bool utf8Text = false;  // the whole text is valid UTF-8, with a character beyond ASCII
};

// The encoding pass of a Russian TeX file: each byte above 0x7F becomes "\UNICODE{0x", the
// character's code point in two to four capital hexadecimal digits, and "}"; every other byte is
// copied.
EncodingSummary EncodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage);

// The same pass on UTF-8 text: each code point from 0x80 up becomes its escape, with two to six
// digits, and ASCII is copied; a byte-order mark is a character like any other. Text that is not
// valid UTF-8 stops it with InvalidUtf8Error, once what came before it is written.
void EncodeEscapesFromUtf8(TextInput& input, TextOutput& output);

}  // namespace kirlat
