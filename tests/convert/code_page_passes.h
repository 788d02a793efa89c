#pragma once

#include <string>

#include <kirlat/convert.h>

#include "convert/passes/code_pages.h"
#include "convert/passes/escape_decoding.h"
#include "convert/passes/escape_encoding.h"
#include "tests/convert/pass_runner.h"

namespace kirlat::testing {

// The encoding pass alone, from the code page numbered `codePage`, on `bytes`.
inline std::string Encoded(int codePage, const std::string& bytes) {
  return RunPass(
      [&](TextInput& in, TextOutput& out) {
        if (codePage == kUtf8CodePage)
          EncodeEscapesFromUtf8(in, out);
        else
          EncodeEscapes(in, out, CodePage::ForNumber(codePage));
      },
      bytes);
}

// The decoding pass alone, into the code page numbered `codePage`, on `bytes`.
inline std::string Decoded(int codePage, const std::string& bytes) {
  return RunPass(
      [&](TextInput& in, TextOutput& out) {
        if (codePage == kUtf8CodePage)
          DecodeEscapesToUtf8(in, out);
        else
          DecodeEscapes(in, out, CodePage::ForNumber(codePage));
      },
      bytes);
}

// The decoding pass into memory, as the merge reads it, into the code page numbered `codePage`:
// what it wrote into `room`, 0 at the end of the text.
inline std::size_t DecodeInto(int codePage, TextInput& input, DecodingRoom& room, DecodingSummary& summary) {
  return codePage == kUtf8CodePage ? DecodeEscapesToUtf8Into(input, room, summary)
                                   : DecodeEscapesInto(input, room, CodePage::ForNumber(codePage), summary);
}

}  // namespace kirlat::testing
