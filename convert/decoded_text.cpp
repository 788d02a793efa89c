#include "decoded_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kirlat {

DecodedText::DecodedText(TextInput& document, PieceDecoder decoder)
    : document_(document),
      decoder_(std::move(decoder)),
      output_([this](const char* data, std::size_t size) { decoded_.append(data, size); }) {
  // The most that the output gives at once: a block, or at the end all that it holds.
  decoded_.reserve(TextOutput::kSinkBlockSize + TextOutput::kMaxReserve);
}

std::size_t DecodedText::Read(char* buffer, std::size_t size) {
  while (readFrom_ == decoded_.size() && !ended_) {
    decoded_.clear();
    readFrom_ = 0;
    if (!decoder_(document_, output_, summary_)) {
      ended_ = true;
      output_.Flush();
    }
  }
  const std::size_t count = std::min(size, decoded_.size() - readFrom_);
  std::memcpy(buffer, decoded_.data() + readFrom_, count);
  readFrom_ += count;
  return count;
}

}  // namespace kirlat
