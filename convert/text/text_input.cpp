/*
 * Hands out a text from a buffer window, begin_ to end_, that Fill tops up from the source. Peek
 * shows the window and Skip moves begin_ on; a refill moves the bytes, so a view from Peek holds
 * only until then. passed_ is the offset in the source of the buffer's first byte, on which the
 * mark's offset and the line numbers rest.
 */
#include "convert/text/text_input.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace kirlat {

TextInput::TextInput(File& file)
    : TextInput([&file](char* buffer, std::size_t size) { return file.Read(buffer, size); }) {}

TextInput::TextInput(Source source, std::size_t bufferSize)
    : source_(std::move(source)), bufferSize_(bufferSize), buffer_(new char[bufferSize]) {
  // Fill is called with fewer than kMaxPeek bytes left, so a larger buffer leaves room to read
  // into; a read of size 0 would pass for the end.
  assert(bufferSize > kMaxPeek);
}

TextInput::TextInput(Source source, Rereading readAgain) : TextInput(std::move(source)) {
  readAgain_ = std::move(readAgain);
}

bool TextInput::Fill() {
  if (ended_) return false;
  // What is left is at most a peek's worth, so moving it to the front is cheap.
  if (begin_ > 0) {
    if (countingLines_) linesPassed_.Pass({buffer_.get(), begin_});
    passed_ += begin_;
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t read = source_(buffer_.get() + end_, bufferSize_ - end_);
  if (read == 0) {
    ended_ = true;
    return false;
  }
  if (const void* mark = std::memchr(buffer_.get() + end_, kEndOfText, read)) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.get());
    // With 10 bytes kept, 20 read and the mark at index 15, 10 + 20 - 15 - 1 = 14 bytes follow it.
    readAfterMark_ = end_ + read - at - 1;
    end_ = at;
    endMark_ = passed_ + at;
    ended_ = true;
    return begin_ < end_;
  }
  end_ += read;
  return true;
}

std::size_t TextInput::Line() const { return LineAhead(0); }

std::size_t TextInput::LineAhead(std::size_t ahead) const {
  assert(begin_ + ahead <= end_);
  // A copy, so that adding the buffered part leaves the running count as it was.
  LineCounter lines = readAgain_ ? LinesPassedReadAgain() : linesPassed_;
  if (countingLines_ || readAgain_) lines.Pass({buffer_.get(), begin_ + ahead});
  return lines.CurrentLine();
}

std::uint64_t TextInput::SkipAfterEndMark() {
  assert(endMark_);
  std::uint64_t skipped = std::exchange(readAfterMark_, 0);
  const std::unique_ptr<char[]> rest(new char[bufferSize_]);
  for (std::size_t read; (read = source_(rest.get(), bufferSize_)) > 0;) skipped += read;
  return skipped;
}

LineCounter TextInput::LinesPassedReadAgain() const {
  LineCounter lines;
  const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  for (std::uint64_t offset = 0; offset < passed_;) {
    // Stops at passed_, since LineAhead counts the buffered bytes itself.
    const std::size_t count = readAgain_(offset, buffer.get(), std::min<std::uint64_t>(kBufferSize, passed_ - offset));
    // Shorter than it was read: someone else's doing, which the lines counted so far will do for.
    if (count == 0) break;
    lines.Pass({buffer.get(), count});
    offset += count;
  }
  return lines;
}

void TextInput::FillUpTo(std::size_t count) {
  // A source may give fewer bytes than asked for, so one Fill may not be enough.
  while (end_ - begin_ < count && Fill()) {
  }
}

void TextInput::NextLine(std::string& line) {
  // The usual line: it and the byte after its CR are in the buffer.
  const std::string_view buffered = Peek();
  if (const auto cr = buffered.find('\r'); cr != std::string_view::npos && cr + 1 < buffered.size()) {
    line.assign(buffered.data(), cr);
    Skip(cr + 1 + (buffered[cr + 1] == '\n' ? 1 : 0));
    return;
  }
  line.clear();
  for (std::string_view text = buffered; !text.empty(); text = Peek()) {
    const auto cr = text.find('\r');
    if (cr == std::string_view::npos) {
      line.append(text);
      Skip(text.size());
      continue;
    }
    line.append(text.substr(0, cr));
    Skip(cr + 1);
    // The CR may have been the last buffered byte: with "ab\r" and then "\ncd", this Peek refills
    // and the LF is dropped rather than opening the next line.
    if (Peek().starts_with('\n')) Skip(1);
    return;
  }
}

std::string TextInput::NextLine() {
  std::string line;
  NextLine(line);
  return line;
}

}  // namespace kirlat
