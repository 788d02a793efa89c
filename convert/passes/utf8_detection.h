#pragma once

#include <cstddef>
#include <string_view>

namespace kirlat {

// Tells, from a text seen piece by piece, whether the whole of it is UTF-8 with at least one
// character beyond ASCII: such a text given as code page 866 or 1251 would become escapes of the
// wrong letters. Text of those code pages stops being valid UTF-8 within a few of its letters, and
// from then on nothing more is looked at.
class Utf8Detector {
 public:
  // Looks at the sequences that start in the first `piece` bytes of `text`, which holds the rest of
  // each of them unless the text ends first. The pieces follow each other in the text.
  void See(std::string_view text, std::size_t piece);

  // Whether all the text seen so far is valid UTF-8 and holds a sequence of more than one byte.
  bool FoundUtf8() const { return valid_ && multiByte_; }

 private:
  bool valid_ = true;
  bool multiByte_ = false;
  std::size_t continuing_ = 0;  // bytes at the start of the next piece that end a sequence seen already
};

}  // namespace kirlat
