#pragma once

#include "code_pages.h"
#include "text_input.h"
#include "text_output.h"

namespace kirlat {

// The encoding pass of a Russian TeX file: each byte above 0x7F becomes "\UNICODE{0x", the
// character's code point in two to four capital hexadecimal digits, and "}"; every other byte is
// copied.
void EncodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage);

}  // namespace kirlat
