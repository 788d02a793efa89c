#pragma once

// What TeX reads from a text: the tokens its input processor makes, with the category codes that
// LaTeX gives the bytes of a Russian TeX file. It is the measure of a pass that must not change a
// document's meaning, so it follows TeX itself rather than the pass: a line ends at CR LF, CR or LF;
// the blanks at its end are dropped and the line end read as a blank; blanks in a row are one; the
// blanks that start a line, and those after a control word, are skipped; "%" starts a comment that
// takes the rest of the line, its line end included; a blank line is a paragraph break. Tabs and
// other control bytes, which TeX also reads as blanks or ignores, are left out.

#include <string>
#include <string_view>
#include <vector>

namespace kirlat::testing {

// A token as a string: a control sequence as "\" and its name ("\^^M" for a backslash at the end of
// a line), a blank as " ", a paragraph break as "\par", any other byte as itself.
using TexTokens = std::vector<std::string>;

class TexReader {
 public:
  // The tokens of the text, without the paragraph breaks at its very end, which typeset nothing.
  static TexTokens Read(std::string_view text) {
    TexReader reader;
    while (!text.empty()) {
      const std::size_t end = text.find_first_of("\r\n");
      reader.ReadLine(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    while (!reader.tokens_.empty() && reader.tokens_.back() == "\\par") reader.tokens_.pop_back();
    return reader.tokens_;
  }

 private:
  // Where TeX stands in a line: at its start, in its middle, or skipping blanks.
  enum class State { kNewLine, kMidLine, kSkipBlanks };

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  void ReadLine(std::string_view line) {
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    State state = State::kNewLine;
    for (std::size_t at = 0; at < line.size();) {
      const char c = line[at++];
      if (c == '%') return;
      if (c == ' ') {
        if (state == State::kMidLine) tokens_.push_back(" ");
        if (state != State::kNewLine) state = State::kSkipBlanks;
      } else if (c == '\\') {
        if (at == line.size()) {
          tokens_.push_back("\\^^M");  // the line end is the control sequence's name: nothing follows
          return;
        }
        const std::size_t name = at;
        if (IsLetter(line[at])) {
          while (at < line.size() && IsLetter(line[at])) ++at;
          state = State::kSkipBlanks;
        } else {
          state = line[at++] == ' ' ? State::kSkipBlanks : State::kMidLine;
        }
        tokens_.push_back("\\" + std::string(line.substr(name, at - name)));
      } else {
        tokens_.push_back(std::string(1, c));
        state = State::kMidLine;
      }
    }
    if (state == State::kNewLine) tokens_.push_back("\\par");
    if (state == State::kMidLine) tokens_.push_back(" ");
  }

  TexTokens tokens_;
};

}  // namespace kirlat::testing
