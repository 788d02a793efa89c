/*
 * Makes each read one decoder call, with one summary kept across reads.
 */
#include "decoded_text.h"

#include <cassert>
#include <utility>

namespace kirlat {

// `document` must outlive this object, which keeps a reference.
DecodedText::DecodedText(TextInput& document, PieceDecoder decoder)
    : document_(document), decoder_(std::move(decoder)) {}

std::size_t DecodedText::Read(char* buffer, std::size_t size) {
  assert(size >= kMinRead);
  DecodingRoom room{buffer, buffer + size};
  return decoder_(document_, room, summary_);
}

}  // namespace kirlat
