#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "escape_decoding.h"
#include "text_input.h"
#include "text_output.h"

namespace kirlat {

// Decodes the next piece of the input into the output, adding to the summary; false at the end.
using PieceDecoder = std::function<bool(TextInput& input, TextOutput& output, DecodingSummary& summary)>;

// The decoded text of an SW document, made a piece at a time as it is read, for the merge pass to
// read straight from memory: the decoded text is never written to a file and read back. Memory
// stays at a piece or two, whatever the document's length.
class DecodedText {
 public:
  DecodedText(TextInput& document, PieceDecoder decoder);
  DecodedText(const DecodedText&) = delete;
  DecodedText& operator=(const DecodedText&) = delete;

  // As a file reads: up to `size` bytes of the decoded text, 0 once it has ended.
  std::size_t Read(char* buffer, std::size_t size);

  // What the decoding met; whole once Read has given 0.
  const DecodingSummary& Summary() const { return summary_; }

 private:
  TextInput& document_;
  PieceDecoder decoder_;
  DecodingSummary summary_;
  std::string decoded_;       // made and not yet read
  std::size_t readFrom_ = 0;  // in decoded_
  TextOutput output_;
  bool ended_ = false;
};

}  // namespace kirlat
