#pragma once

#include <cstddef>
#include <functional>

#include "escape_decoding.h"
#include "text_input.h"

namespace kirlat {

// Decodes the input into the room, adding to the summary, as DecodeEscapesInto does; returns how
// many bytes it wrote, 0 at the end.
using PieceDecoder = std::function<std::size_t(TextInput& input, DecodingRoom& room, DecodingSummary& summary)>;

// The decoded text of an SW document, made as it is read, for the merge pass to read straight from
// memory: the decoded text is never written to a file and read back, and it is decoded straight
// into the reader's buffer. Memory stays at that buffer, whatever the document's length.
class DecodedText {
 public:
  // The least that Read may be asked for: more than the longest character that one escape becomes.
  static constexpr std::size_t kMinRead = 8;
  // How much its reader asks for at a time. The decoded text is a tenth of the document, so a
  // quarter of the document's buffer still takes the reads down to one for each few of the
  // document's, and the memory a conversion touches is 48 KiB less than with a whole buffer.
  static constexpr std::size_t kReadSize = TextInput::kBufferSize / 4;

  DecodedText(TextInput& document, PieceDecoder decoder);
  DecodedText(const DecodedText&) = delete;
  DecodedText& operator=(const DecodedText&) = delete;

  // As a file reads: up to `size` bytes of the decoded text (size >= kMinRead), 0 once it has ended.
  std::size_t Read(char* buffer, std::size_t size);

  // What the decoding met; whole once Read has given 0.
  const DecodingSummary& Summary() const { return summary_; }

 private:
  TextInput& document_;
  PieceDecoder decoder_;
  DecodingSummary summary_;
};

}  // namespace kirlat
