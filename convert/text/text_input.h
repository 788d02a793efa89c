#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "convert/files/file.h"
#include "convert/text/line_counting.h"

namespace kirlat {

// A byte text read from a file: the file's content up to its first 0x1A byte. A line ends at CR,
// together with one LF directly after it; a lone LF is an ordinary byte. No byte is translated.
class TextInput {
 public:
  static constexpr char kEndOfText = 0x1A;
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Where the bytes come from: a file, or a function that reads like one (0 at the end).
  using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

  explicit TextInput(File& file);
  // `bufferSize`, more than kMaxPeek, is how much it reads at a time.
  explicit TextInput(Source source, std::size_t bufferSize = kBufferSize);

  // Reads the text again from its start, as a file read from its first byte can be: `size` bytes
  // at `offset`, fewer only at its end.
  using Rereading = std::function<std::size_t(std::uint64_t offset, char* buffer, std::size_t size)>;
  // A text that can be read again: its lines are counted only when a line is asked for, by reading
  // again what the position has passed, so that a count asked for against a failure that seldom
  // comes costs nothing until it does.
  TextInput(Source source, Rereading readAgain);

  bool AtEndOfText() { return begin_ == end_ && !Fill(); }

  // The byte at the position, moving past it; 0x1A, without moving, at the end of the text.
  char NextChar() { return AtEndOfText() ? kEndOfText : buffer_[begin_++]; }

  // The bytes up to the next CR or the end of the text, moving past that CR and one LF after it.
  // Empty at the end of the text. Reuses the string's storage.
  void NextLine(std::string& line);
  std::string NextLine();

  // The buffered text from the position on: at least `count` bytes (count <= kMaxPeek), fewer only
  // where the text ends first. For passes that scan ahead in blocks rather than byte by byte.
  static constexpr std::size_t kMaxPeek = 64;
  std::string_view Peek(std::size_t count = 1) {
    assert(count <= kMaxPeek);
    if (end_ - begin_ < count) FillUpTo(count);
    return {buffer_.get() + begin_, end_ - begin_};
  }
  // Moves past bytes that the last Peek showed; never more than it showed.
  void Skip(std::size_t count) {
    assert(count <= end_ - begin_);
    begin_ += count;
  }

  // Counts the lines that the position moves past, for a message that names the line where the
  // text is wrong; called before anything is read. Off unless asked for, since it looks at every
  // byte once more; a text that can be read again needs no count until a line is asked for.
  void CountLines() { countingLines_ = !readAgain_; }
  // The number, from 1, of the line that the position is on, where lines end at CR LF, a lone CR or
  // a lone LF, as editors show them (NextLine takes a lone LF for an ordinary byte). Where the text
  // is read again for it, a failing read throws.
  std::size_t Line() const;
  // The same for the byte `ahead` bytes on from the position, within what Peek showed last.
  std::size_t LineAhead(std::size_t ahead) const;

  // Where the text ended at an end-of-text mark: the mark's offset from the first byte. Empty while
  // the text goes on, and where it ran to the end of its source.
  std::optional<std::uint64_t> EndMark() const { return endMark_; }
  // Reads what follows the end-of-text mark to the end of the source, and says how many bytes that
  // was: for a stream, whose length is known no other way.
  std::uint64_t SkipAfterEndMark();

 private:
  // Reads more of the file after what is buffered; false when the text has ended.
  bool Fill();
  void FillUpTo(std::size_t count);
  LineCounter LinesPassedReadAgain() const;

  Source source_;
  std::size_t bufferSize_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool countingLines_ = false;
  LineCounter linesPassed_;  // of the text before the buffer
  Rereading readAgain_;
  std::uint64_t passed_ = 0;  // bytes of the text before the buffer
  std::optional<std::uint64_t> endMark_;
  std::size_t readAfterMark_ = 0;  // of the read that met the mark, the bytes after it
};

}  // namespace kirlat
