#include "short_line_merging.h"

#include <string>
#include <utility>

namespace kirlat {

std::size_t LastSpacePos(std::string_view line) { return line.rfind(' ') + 1; }

namespace {

// The first "%" that starts a comment: one not escaped by an odd run of backslashes before it.
// Looked for sign by sign, since most lines hold none or one.
std::size_t FirstCommentSign(std::string_view line) {
  for (std::size_t at = line.find('%'); at != std::string_view::npos; at = line.find('%', at + 1)) {
    std::size_t backslashes = 0;
    while (backslashes < at && line[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return at;
  }
  return std::string_view::npos;
}

// Does the line end in a blank or "%" that breaks a line of text, rather than one inside a comment?
bool EndsShort(std::string_view line) {
  if (line.empty()) return false;
  if (line.back() == ' ') return FirstCommentSign(line) == std::string_view::npos;
  return line.back() == '%' && FirstCommentSign(line) == line.size() - 1;
}

// A line ending in "%" that could not be joined: the piece after its last blank, without the "%",
// moves to the front of the next line. A blank right before the "%" leaves no piece; a line without
// a blank keeps its "%".
void MoveBrokenPiece(std::string& current, std::string& next) {
  const std::size_t n = current.size();
  const std::size_t p = LastSpacePos(current);
  if (p == n - 1) {
    current.pop_back();
  } else if (p >= 1) {
    next.insert(0, current, p, n - 1 - p);
    current.resize(p);
  }
}

}  // namespace

void MergeShortLines(TextInput& input, TextOutput& output) {
  std::string current;
  std::string next;
  input.NextLine(current);
  while (!input.AtEndOfText()) {
    input.NextLine(next);
    while (current.size() + next.size() <= kMergeLimit && !current.empty() && !next.empty() &&
           EndsShort(current)) {
      if (current.back() == '%') current.pop_back();
      current += next;
      input.NextLine(next);
    }
    if (!current.empty() && current.back() == '%' && EndsShort(current)) MoveBrokenPiece(current, next);
    output.PutLine(current);
    std::swap(current, next);
  }
  output.PutLine(current);
}

}  // namespace kirlat
