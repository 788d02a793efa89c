/*
 * Each read runs the decoder once, resuming the input where the last one stopped.
 */
#include "decoded_text.h"

#include <cassert>
#include <utility>

namespace kirlat {

// `document` is kept by reference, so it must outlive this object.
DecodedText::DecodedText(TextInput& document, PieceDecoder decoder)
    : document_(document), decoder_(std::move(decoder)) {}

std::size_t DecodedText::Read(char* buffer, std::size_t size) {
  assert(size >= kMinRead);
  return decoder_(document_, buffer, size, summary_);
}

}  // namespace kirlat
