#include "convert/passes/utf8_detection.h"

#include <cstdint>
#include <cstring>

#include "convert/passes/utf8_sequences.h"

namespace kirlat {

namespace {

// Whether the eight bytes at `at` are all ASCII: a text in English, or the markup between Russian
// words, is passed over a word at a time.
bool EightAsciiBytes(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return (bytes & 0x8080808080808080) == 0;
}

}  // namespace

void Utf8Detector::See(std::string_view text, std::size_t piece) {
  if (!valid_) return;
  std::size_t at = continuing_;
  while (at < piece) {
    if (at + 8 <= piece && EightAsciiBytes(text.data() + at)) {
      at += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Sequence sequence = ReadUtf8Sequence(text.substr(at));
    if (sequence.length == 0) {
      valid_ = false;
      return;
    }
    multiByte_ = true;
    at += sequence.length;
  }
  continuing_ = at - piece;
}

}  // namespace kirlat
