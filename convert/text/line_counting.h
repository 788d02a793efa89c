#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kirlat {

// The lines of a text that passes piece by piece, counted as an editor shows them to the user: a
// line ends at CR LF, at a lone CR or at a lone LF.
class LineCounter {
 public:
  // Takes the text that follows what it took before.
  void Pass(std::string_view text) {
    if (text.empty()) return;
    lineEnds_ += text[0] == '\r' || (text[0] == '\n' && !afterCr_);
    std::size_t at = 1;
    for (; at + kBlock <= text.size(); at += kBlock) lineEnds_ += EndsInBlock(text.data() + at);
    for (; at < text.size(); ++at) lineEnds_ += EndsAt(text.data() + at);
    afterCr_ = text.back() == '\r';
  }

  // The number, counted from 1, of the line that the next byte is on.
  std::size_t CurrentLine() const { return lineEnds_ + 1; }

 private:
  // Bytes looked at in one loop of a fixed length, which the compiler turns into vector code; few
  // enough for their count to add up in one byte, the vector's own width.
  static constexpr std::size_t kBlock = 128;

  // Whether the byte at `at` ends a line: every CR does, and every LF that no CR comes just before.
  // The byte before `at` is in the text.
  static unsigned EndsAt(const char* at) { return (at[0] == '\r') | ((at[0] == '\n') & (at[-1] != '\r')); }

  static std::size_t EndsInBlock(const char* block) {
    std::uint8_t ends = 0;
    for (std::size_t i = 0; i < kBlock; ++i) ends += EndsAt(block + i);
    return ends;
  }

  std::size_t lineEnds_ = 0;
  bool afterCr_ = false;  // the text so far ends in a CR, so an LF first in the next piece ends no line
};

}  // namespace kirlat
