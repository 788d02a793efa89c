/*
 * Collects small pieces of text in a buffer and writes them to the file when the next piece does
 * not fit, or on Flush and Close.
 */
#include "text_output.h"

#include <cstring>

namespace kirlat {

TextOutput::TextOutput(File& file) : file_(file), buffer_(new char[kBufferSize]) {}

void TextOutput::Flush() {
  file_.WriteAll(buffer_.get(), size_);
  size_ = 0;
}

void TextOutput::PutText(std::string_view text) {
  if (text.size() > kBufferSize - size_) {
    Flush();
    // A text that would fill the buffer skips it; the Flush before keeps the bytes in order, as
    // earlier ones are written first.
    if (text.size() >= kBufferSize) {
      file_.WriteAll(text.data(), text.size());
      return;
    }
  }
  std::memcpy(buffer_.get() + size_, text.data(), text.size());
  size_ += text.size();
}

void TextOutput::PutLine(std::string_view text) {
  if (text.size() + 2 <= kBufferSize - size_) {  // the usual case, in one copy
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
