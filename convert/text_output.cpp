#include "text_output.h"

#include <cstring>

namespace kirlat {

TextOutput::TextOutput(File& file) : file_(file), buffer_(new char[kCapacity]) {}

void TextOutput::Flush() {
  file_.WriteAll(buffer_.get(), size_);
  size_ = 0;
}

void TextOutput::WriteBlock() {
  file_.WriteAll(buffer_.get(), kBufferSize);
  size_ -= kBufferSize;
  std::memmove(buffer_.get(), buffer_.get() + kBufferSize, size_);
}

void TextOutput::PutText(std::string_view text) {
  while (text.size() > kCapacity - size_) {
    const std::size_t room = kCapacity - size_;
    std::memcpy(buffer_.get() + size_, text.data(), room);
    size_ += room;
    text.remove_prefix(room);
    WriteBlock();
  }
  std::memcpy(buffer_.get() + size_, text.data(), text.size());
  size_ += text.size();
}

void TextOutput::PutLine(std::string_view text) {
  if (text.size() + 2 <= kCapacity - size_) {  // the usual case, in one copy
    std::memcpy(buffer_.get() + size_, text.data(), text.size());
    std::memcpy(buffer_.get() + size_ + text.size(), "\r\n", 2);
    size_ += text.size() + 2;
    return;
  }
  PutText(text);
  PutText("\r\n");
}

void TextOutput::Close() {
  Flush();
  file_.DataSync();
}

}  // namespace kirlat
