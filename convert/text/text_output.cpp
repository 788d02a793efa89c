/*
 * Gathers text in a buffer of one block plus kMaxReserve and passes it to a file or a sink. When
 * room runs out, WriteBlock sends the first block and moves the rest to the front; Flush sends
 * whatever is left. Destruction writes nothing, so the owner must end with Flush or Close.
 */
#include "convert/text/text_output.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace kirlat {

TextOutput::TextOutput(File& file)
    : file_(&file),
      sink_([&file](const char* data, std::size_t size) { file.WriteAll(data, size); }),
      block_(kFileBlockSize),
      capacity_(block_ + kMaxReserve),
      buffer_(new char[capacity_]) {}

TextOutput::TextOutput(Sink sink)
    : file_(nullptr),
      sink_(std::move(sink)),
      block_(kSinkBlockSize),
      capacity_(block_ + kMaxReserve),
      buffer_(new char[capacity_]) {}

void TextOutput::Flush() {
  sink_(buffer_.get(), size_);
  size_ = 0;
}

void TextOutput::WriteBlock() {
  sink_(buffer_.get(), block_);
  size_ -= block_;
  std::memmove(buffer_.get(), buffer_.get() + block_, size_);
}

void TextOutput::PutText(std::string_view text) {
  while (text.size() > capacity_ - size_) {
    // Filling up to capacity_ first gives WriteBlock its whole block: with 256 KiB blocks it sends
    // 256 KiB and keeps 16.
    const std::size_t room = capacity_ - size_;
    std::memcpy(buffer_.get() + size_, text.data(), room);
    size_ += room;
    text.remove_prefix(room);
    WriteBlock();
  }
  std::memcpy(buffer_.get() + size_, text.data(), text.size());
  size_ += text.size();
}

void TextOutput::PutLine(std::string_view text) {
  if (text.size() + 2 <= capacity_ - size_) {  // the usual case, in one copy
    std::memcpy(buffer_.get() + size_, text.data(), text.size());
    std::memcpy(buffer_.get() + size_ + text.size(), "\r\n", 2);
    size_ += text.size() + 2;
    return;
  }
  PutText(text);
  PutText("\r\n");
}

void TextOutput::UseSmallBlocks() {
  assert(size_ == 0 && block_ >= kSinkBlockSize);
  // Only the limits change; the buffer already allocated is at least as large as they need, as the
  // assert checks.
  block_ = kSinkBlockSize;
  capacity_ = block_ + kMaxReserve;
}

void TextOutput::Close() {
  Flush();
  assert(file_);
  file_->DataSync();
}

}  // namespace kirlat
