#pragma once

// What TeX reads from a text: the tokens its input processor makes, with the category codes that
// LaTeX gives the characters of a Russian TeX file. It is the measure of a pass that must not change
// a document's meaning, so it follows TeX itself rather than the pass: a line ends at CR LF, CR or
// LF; the blanks at its end are dropped and the line end read as a blank; blanks and tabs, both of
// category 10, in a row are one; those that start a line, and those after a control word, are
// skipped; "%" starts a comment that takes the rest of the line, its line end included; a blank line
// is a paragraph break. A verbatim, verbatim* or comment environment takes its lines as characters,
// line by line exactly as they stand, up to its "\end". Other control bytes, which TeX ignores or
// reads otherwise, are left out.
//
// Two readings: pdflatex reads bytes, and only ASCII letters are letters, any byte above 0x7F an
// "other" character; LuaLaTeX and XeLaTeX read UTF-8, and every Unicode letter is a letter, which
// a control word's name may hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kirlat::testing {

// A token as a string: a control sequence as "\" and its name ("\^^M" for a backslash at the end of
// a line), a blank as " ", a paragraph break as "\par", a line of a verbatim environment as
// "verbatim:" and the line, any other character as its bytes.
using TexTokens = std::vector<std::string>;

enum class TexReading { kPdflatex, kLuaLatex };

class TexReader {
 public:
  // The tokens of the text, without the paragraph breaks at its very end, which typeset nothing.
  static TexTokens Read(std::string_view text, TexReading reading = TexReading::kPdflatex) {
    TexReader reader(reading);
    while (!text.empty()) {
      const std::size_t end = text.find_first_of("\r\n");
      reader.ReadLine(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    while (!reader.tokens_.empty() && reader.tokens_.back() == "\\par") reader.tokens_.pop_back();
    return reader.tokens_;
  }

  // The letters of general category L in the scripts of a Russian paper, from the Unicode charts:
  // ASCII and Latin-1 letters, Latin Extended-A and -B, Greek and Cyrillic with its supplement.
  static bool IsUnicodeLetter(std::uint32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c < 0x100) return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (c < 0x250) return true;
    if (c >= 0x370 && c < 0x400)
      return (c <= 0x374 || c == 0x376 || c == 0x377 || (c >= 0x37A && c <= 0x37D) || c == 0x37F || c == 0x386 ||
              c >= 0x388) &&
             c != 0x38B && c != 0x38D && c != 0x3A2 && c != 0x3F6;
    if (c >= 0x400 && c < 0x530) return c <= 0x481 || c >= 0x48A;
    return false;
  }

 private:
  explicit TexReader(TexReading reading) : reading_(reading) {}

  // Where TeX stands in a line: at its start, in its middle, or skipping blanks.
  enum class State { kNewLine, kMidLine, kSkipBlanks };

  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

  // The character at the start of the text: one byte for pdflatex, a UTF-8 sequence for LuaLaTeX
  // (a byte that starts none is read alone); its length and whether it is a letter.
  struct Character {
    std::size_t length;
    bool letter;
  };
  Character At(std::string_view text) const {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::uint32_t lead = byte(0);
    if (reading_ == TexReading::kPdflatex || lead < 0x80) return {1, IsUnicodeLetter(lead) && lead < 0x80};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || text.size() < length) return {1, false};
    std::uint32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return {1, false};
      c = c << 6 | (byte(i) & 0x3F);
    }
    return {length, IsUnicodeLetter(c)};
  }

  void ReadLine(std::string_view line) {
    if (!verbatimEnd_.empty()) {
      const std::size_t end = line.find(verbatimEnd_);
      if (end == std::string_view::npos) {
        tokens_.push_back("verbatim:" + std::string(line));
        return;
      }
      if (end > 0) tokens_.push_back("verbatim:" + std::string(line.substr(0, end)));
      tokens_.push_back(verbatimEnd_);
      line.remove_prefix(end + verbatimEnd_.size());
      verbatimEnd_.clear();
      state_ = State::kMidLine;
    } else {
      state_ = State::kNewLine;
    }
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    for (std::size_t at = 0; at < line.size();) {
      const char c = line[at];
      if (c == '%') return;
      if (IsBlank(c)) {
        ++at;
        if (state_ == State::kMidLine) tokens_.push_back(" ");
        if (state_ != State::kNewLine) state_ = State::kSkipBlanks;
      } else if (c == '\\') {
        at = ReadControlSequence(line, at + 1);
        if (at == std::string_view::npos) return;
      } else {
        const std::size_t length = At(line.substr(at)).length;
        tokens_.push_back(std::string(line.substr(at, length)));
        at += length;
        state_ = State::kMidLine;
      }
    }
    if (state_ == State::kNewLine) tokens_.push_back("\\par");
    if (state_ == State::kMidLine) tokens_.push_back(" ");
  }

  // Reads the control sequence whose name starts at `name`; returns where reading goes on, npos
  // where the rest of the line is taken (a backslash at its end, or a verbatim environment begun).
  std::size_t ReadControlSequence(std::string_view line, std::size_t name) {
    if (name == line.size()) {
      tokens_.push_back("\\^^M");  // the line end is the control sequence's name: nothing follows
      return std::string_view::npos;
    }
    std::size_t at = name;
    if (const Character first = At(line.substr(at)); first.letter) {
      for (Character next = first; next.letter; next = at < line.size() ? At(line.substr(at)) : Character{0, false})
        at += next.length;
      state_ = State::kSkipBlanks;
    } else {
      at += first.length;
      state_ = IsBlank(line[name]) ? State::kSkipBlanks : State::kMidLine;
    }
    tokens_.push_back("\\" + std::string(line.substr(name, at - name)));
    if (tokens_.back() == "\\begin") return BeginVerbatim(line, at);
    return at;
  }

  // After "\begin": where the brace holds the name of a verbatim environment, the rest of the line
  // is its first line; returns npos then, and `at` otherwise.
  std::size_t BeginVerbatim(std::string_view line, std::size_t at) {
    std::size_t brace = at;
    while (brace < line.size() && IsBlank(line[brace])) ++brace;
    for (const std::string_view name : {"verbatim", "verbatim*", "comment"}) {
      const std::string argument = "{" + std::string(name) + "}";
      if (line.substr(brace, argument.size()) != argument) continue;
      tokens_.push_back(argument);
      verbatimEnd_ = "\\end" + argument;
      ReadLine(line.substr(brace + argument.size()));
      return std::string_view::npos;
    }
    return at;
  }

  TexReading reading_;
  TexTokens tokens_;
  State state_ = State::kNewLine;
  std::string verbatimEnd_;  // inside a verbatim environment: what ends it
};

}  // namespace kirlat::testing
