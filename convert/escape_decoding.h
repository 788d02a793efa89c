#pragma once

#include "code_pages.h"
#include "include/kirlat/convert.h"
#include "text_input.h"
#include "text_output.h"

namespace kirlat {

// The decoding pass of an SW document: each escape "\UNICODE{0x...}" becomes one byte of the code
// page, "?" where the code page lacks the character; every other byte is copied.
//
// An escape begins with "\UNICODE" and takes 15 characters, whose 12th to 14th are three digits; the
// characters in between and the last are not looked at. The exact forms with two or four digits,
// "\UNICODE{0xAB}" and "\UNICODE{0x2116}", which our encoder writes for «, № and the like, are
// decoded whole. An escape that the text ends inside is copied as it is.
void DecodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage);

}  // namespace kirlat
