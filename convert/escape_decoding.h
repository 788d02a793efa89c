#pragma once

#include <stdexcept>
#include <string>

#include "code_pages.h"
#include "text_input.h"
#include "text_output.h"

namespace kirlat {

// An escape whose three digit characters are not a hexadecimal number. The number text is "$"
// and those three characters, as the message shows them.
class NumberFormatError : public std::runtime_error {
 public:
  explicit NumberFormatError(const std::string& numberText);
};

// The decoding pass of an SW document: each escape "\UNICODE{0x...}" becomes one byte of the code
// page, "?" where the code page lacks the character; every other byte is copied.
//
// An escape begins with "\UNICODE" and takes 15 characters, whose 12th to 14th are three digits; the
// characters in between and the last are not looked at. The exact forms with two or four digits,
// "\UNICODE{0xAB}" and "\UNICODE{0x2116}", which our encoder writes for «, № and the like, are
// decoded whole. An escape that the text ends inside is copied as it is.
void DecodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage);

}  // namespace kirlat
