// The merge pass on lines longer than the input's buffer, against a plain model of the pass that
// holds whole lines. The pass holds only the start and the end of a line too long to be joined, and
// must still write what the model writes, wherever the reads of the input part the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "convert/passes/byte_blocks.h"
#include "convert/passes/short_line_merging.h"
#include "convert/text/text_input.h"
#include "convert/text/text_output.h"
#include "tests/convert/tex_reading.h"
#include "tests/support/shown_bytes.h"
#include "tests/support/text_lines.h"

namespace kirlat {
namespace {

using testing::Shown;
using testing::TexReader;

constexpr auto npos = std::string_view::npos;

// ---- The model: the merge's rules on whole lines -------------------------------------------------

std::size_t Characters(std::string_view text, MergeCounting counting) {
  if (counting == MergeCounting::kBytes) return text.size();
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Blanks and tabs alike.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == npos; }

std::size_t LeadingBlanks(std::string_view line) { return std::min(line.find_first_not_of(" \t"), line.size()); }

std::string_view WithoutLeadingBlanks(std::string_view line) { return line.substr(LeadingBlanks(line)); }

// What the pass holds of a line: kMergeHeld of its leading blanks and kMergeHeld bytes of the rest.
// A line that goes on past them is never joined, and one whose blanks and tabs run on past them is
// taken for a blank line.
std::size_t LeadingSpaces(std::string_view line) { return std::min(line.find_first_not_of(' '), line.size()); }
bool Continues(std::string_view line) { return line.size() - LeadingSpaces(line) > kMergeHeld; }
bool TakenForBlank(std::string_view line) { return LeadingBlanks(line) - LeadingSpaces(line) >= kMergeHeld || IsBlank(line); }

// ---- Control words, as JoinAtSign tells of them ----

bool IsAsciiLetter(std::uint32_t c) { return c < 0x80 && TexReader::IsUnicodeLetter(c); }

// The characters of a text with their starts: bytes in code pages 866 and 1251, UTF-8 sequences
// in UTF-8 (a byte that starts none stands alone, as no letter).
struct Character {
  std::size_t start;
  std::uint32_t codePoint;
};
std::vector<Character> CharactersOf(std::string_view text, MergeCounting counting) {
  std::vector<Character> characters;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = [&](std::size_t i) -> std::uint32_t { return static_cast<unsigned char>(text[i]); };
    const std::size_t length = counting == MergeCounting::kBytes || byte(at) < 0xC0 ? 1 : byte(at) < 0xE0 ? 2 : byte(at) < 0xF0 ? 3 : 4;
    bool whole = at + length <= text.size();
    std::uint32_t c = length == 1 ? byte(at) : byte(at) & (0x7F >> length);
    for (std::size_t i = 1; whole && i < length; ++i) {
      whole = (byte(at + i) & 0xC0) == 0x80;
      c = c << 6 | (byte(at + i) & 0x3F);
    }
    if (!whole || (length == 1 && c >= 0x80 && counting != MergeCounting::kBytes)) {
      characters.push_back({at++, 0xFFFD});
      continue;
    }
    characters.push_back({at, c});
    at += length;
  }
  return characters;
}

template <typename IsLetter>
bool EndsInControlWord(std::string_view text, MergeCounting counting, IsLetter isLetter) {
  const std::vector<Character> characters = CharactersOf(text, counting);
  std::size_t letters = characters.size();
  while (letters > 0 && isLetter(characters[letters - 1].codePoint)) --letters;
  if (letters == characters.size()) return false;
  const std::size_t start = letters == characters.size() ? text.size() : characters[letters].start;
  std::size_t backslashes = 0;
  while (backslashes < start && text[start - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

enum class SignJoinModel { kAsItStands, kWithBlank, kApart };

SignJoinModel JoinAtSign(std::string_view before, std::string_view after, MergeCounting counting) {
  if (after.empty()) return SignJoinModel::kAsItStands;
  const bool inPdflatex = EndsInControlWord(before, counting, IsAsciiLetter);
  const std::vector<Character> first = CharactersOf(after.substr(0, 4), counting);
  if (counting == MergeCounting::kBytes)
    return inPdflatex && IsAsciiLetter(first[0].codePoint) ? SignJoinModel::kWithBlank : SignJoinModel::kAsItStands;
  if (!EndsInControlWord(before, counting, TexReader::IsUnicodeLetter) || !TexReader::IsUnicodeLetter(first[0].codePoint))
    return SignJoinModel::kAsItStands;
  return inPdflatex ? SignJoinModel::kWithBlank : SignJoinModel::kApart;
}

// ---- Verbatim environments, line by line ----

// After `from`, outside a comment: where a "\begin{verbatim}", "\begin{verbatim*}" or
// "\begin{comment}" ends, and the "\end" that ends its environment; npos if none.
std::pair<std::size_t, std::string> BeginAfter(std::string_view line, std::size_t from) {
  std::size_t backslashes = 0;
  for (std::size_t at = from; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '%' && backslashes % 2 == 0) break;
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (backslashes % 2 == 1 && line.substr(at, 5) == "begin" && (at + 5 == line.size() || !IsAsciiLetter(line[at + 5]))) {
      const std::size_t brace = std::min(line.find_first_not_of(" \t", at + 5), line.size());
      for (const std::string_view name : {"verbatim", "verbatim*", "comment"})
        if (line.substr(brace, name.size() + 2) == "{" + std::string(name) + "}")
          return {brace + name.size() + 2, "\\end{" + std::string(name) + "}"};
    }
    backslashes = 0;
  }
  return {npos, ""};
}

// The lines of a text, and of each whether it is verbatim: inside an environment at its start, or
// beginning one. A line that goes on past what the pass holds is known only at its start when a
// piece may move to it.
struct ModelLine {
  std::string text;
  bool verbatim;
  bool takesNothing;
};

std::vector<ModelLine> ModelLines(std::string_view text) {
  std::vector<ModelLine> lines;
  std::string end;  // inside an environment: what ends it
  for (const std::string_view line : testing::LinesOf(text)) {
    const bool startsInside = !end.empty();
    bool verbatim = startsInside;
    for (std::size_t at = 0; at != npos;) {
      if (!end.empty()) {
        const std::size_t found = line.find(end, at);
        at = found == npos ? npos : found + end.size();
        if (found != npos) end.clear();
        continue;
      }
      std::tie(at, end) = BeginAfter(line, at);
      verbatim = verbatim || at != npos;
    }
    lines.push_back({std::string(line), verbatim, Continues(line) ? startsInside : verbatim});
  }
  return lines;
}

// The first "%" after an even run of backslashes.
std::size_t CommentSign(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] != '%') continue;
    std::size_t backslashes = 0;
    while (backslashes < at && line[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return at;
  }
  return npos;
}

// Ends in a blank or "%" outside a comment.
bool EndsShort(std::string_view line) {
  if (line.empty()) return false;
  if (line.back() == ' ') return CommentSign(line) == npos;
  return line.back() == '%' && CommentSign(line) == line.size() - 1;
}

bool Join(ModelLine& current, const ModelLine& next, MergeCounting counting) {
  std::string& text = current.text;
  if (current.verbatim || next.verbatim) return false;
  if (text.size() < 2 || IsBlank(std::string_view(text).substr(0, text.size() - 1))) return false;
  if (!EndsShort(text) || TakenForBlank(next.text) || Continues(next.text)) return false;
  const bool atSign = text.back() == '%';
  const std::string_view part = atSign ? WithoutLeadingBlanks(next.text) : next.text;
  if (Characters(text, counting) + Characters(part, counting) > kMergeLimit) return false;
  const SignJoinModel join = atSign ? JoinAtSign(std::string_view(text).substr(0, text.size() - 1), part, counting)
                                    : SignJoinModel::kAsItStands;
  if (join == SignJoinModel::kApart) return false;
  if (atSign) text.pop_back();
  if (join == SignJoinModel::kWithBlank) text += ' ';
  text += part;
  return true;
}

void MovePiece(ModelLine& current, ModelLine& next, MergeCounting counting) {
  std::string& text = current.text;
  if (current.verbatim || !text.ends_with('%') || !EndsShort(text)) return;
  const std::size_t blank = text.rfind(' ');
  if (blank == npos || IsBlank(std::string_view(text).substr(0, blank))) return;
  if (blank == text.size() - 2) {
    text.pop_back();
    return;
  }
  const std::string piece = text.substr(blank + 1, text.size() - blank - 2);
  if (next.takesNothing || TakenForBlank(next.text) || Characters(piece, counting) > kMergeLimit) return;
  const std::string_view rest = WithoutLeadingBlanks(next.text);
  const SignJoinModel join = JoinAtSign(piece, rest, counting);
  if (join == SignJoinModel::kApart) return;
  next.text = piece + (join == SignJoinModel::kWithBlank ? " " : "") + std::string(rest);
  text.resize(blank + 1);
}

std::string ModelMerge(std::string_view text, MergeCounting counting) {
  const std::vector<ModelLine> lines = ModelLines(text);
  const std::size_t firstEnd = text.find_first_of("\r\n");
  const std::string end = firstEnd != npos && text[firstEnd] == '\n' ? "\n" : "\r\n";
  std::size_t taken = 0;
  // Past the last line the pass reads an empty one.
  const auto take = [&] { return taken < lines.size() ? lines[taken++] : ModelLine{"", false, false}; };
  std::string result;
  ModelLine current = take();
  while (taken < lines.size()) {
    ModelLine next = take();
    while (Join(current, next, counting)) next = take();
    MovePiece(current, next, counting);
    result += current.text + end;
    current = next;
  }
  return result + current.text + end;
}

// ---- The pass, read in pieces of many sizes ------------------------------------------------------

// Reads of one byte, of a few, of odd sizes and of as much as is asked, so that line ends, CR LF
// pairs, runs of backslashes and the limits of what the pass holds fall anywhere in a read. One
// text in three is read a byte or a few at a time throughout.
TextInput::Source OddReads(const std::string& text, unsigned seed) {
  const std::size_t sizes = seed % 3 == 0 ? 3 : 8;
  return [&text, sizes, at = std::size_t(0), random = std::mt19937(seed)](char* buffer, std::size_t size) mutable {
    static constexpr std::size_t kSizes[] = {1, 2, 3, 7, 64, 309, 4093, TextInput::kBufferSize};
    const std::size_t count = std::min({size, text.size() - at, kSizes[random() % sizes]});
    std::memcpy(buffer, text.data() + at, count);
    at += count;
    return count;
  };
}

std::string Merged(const std::string& text, MergeCounting counting, unsigned seed) {
  std::string result;
  TextInput input(OddReads(text, seed));
  TextOutput output([&result](const char* data, std::size_t size) { result.append(data, size); });
  MergeShortLines(input, output, counting);
  output.Flush();
  return result;
}

// ---- Documents of long lines ---------------------------------------------------------------------

// Lines short, near the most that can be joined, near the input's buffer and past it; with words
// and without a blank; after no blanks, a few or long runs of them, of blanks and tabs too; ending
// in a blank, in "%" after a short piece, a piece at the limit or a long one, in "%" after a blank,
// in a comment, in "\%", after long runs of backslashes, after a control word of Latin or Cyrillic
// letters; blank lines of any length; lines that begin and end verbatim environments, alone, in a
// comment or within long lines; CR LF, LF, CR or a mixture.
class LongLineDocuments {
 public:
  LongLineDocuments(unsigned seed, MergeCounting counting) : random_(seed), counting_(counting) {}

  std::string Next() {
    lineEnds_ = Below(4);
    std::string text;
    for (unsigned lines = 1 + Below(8); lines > 0; --lines) text += Line() + LineEnd();
    if (Below(3) == 0) text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
  }

 private:
  unsigned Below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }

  std::size_t Length() {
    switch (Below(5)) {
      case 0: return Below(12);
      case 1: return 300 + Below(20);
      case 2: return 600 + Below(40);
      case 3: return TextInput::kBufferSize - 8 + Below(16);
      default: return TextInput::kBufferSize + Below(2 * TextInput::kBufferSize);
    }
  }

  // A letter: Cyrillic, two bytes in UTF-8, or Latin.
  std::string Letter() {
    if (Below(2) == 0) return std::string(1, static_cast<char>('a' + Below(26)));
    if (counting_ == MergeCounting::kBytes) return std::string(1, static_cast<char>(0xC0 + Below(64)));
    return std::string{'\xD0', static_cast<char>(0x90 + Below(32))};
  }

  // About `length` characters, with blanks between words or none.
  std::string Text(std::size_t length, bool words) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += words && i > 0 && Below(6) == 0 ? " " : Letter();
    return text;
  }

  std::string Piece() {
    static const std::size_t kLengths[] = {1, 5, kMergeLimit - 1, kMergeLimit, kMergeLimit + 1, 400};
    return Text(kLengths[Below(std::size(kLengths))], false);
  }

  std::string Ending() {
    switch (Below(11)) {
      case 0: return "";
      case 1: return " ";
      case 2: return "%";
      case 3: return " %";
      case 4: return " " + Piece() + "%";
      case 5: return " % note" + std::string(Below(2) == 0 ? " " : "%");
      case 6: return " 50\\% of " + Piece() + "%";
      case 7: return " " + std::string(Below(2) == 0 ? 2 : Length(), '\\') + "%";
      case 8: return " \\\\" + std::string(Below(2) == 0 ? 1 : Length() | 1, '\\') + "%";
      case 9: return " " + std::string(1 + Below(3), '\\') + Text(1 + Below(3), false) + "%";
      default: return " " + Piece() + std::string(Below(2), '\\') + "%";
    }
  }

  // Blanks, or blanks and tabs.
  std::string Indent() {
    std::string indent(Below(3) == 0 ? Length() : Below(3), ' ');
    if (Below(3) == 0)
      for (char& c : indent) c = Below(2) == 0 ? '\t' : ' ';
    return indent;
  }

  std::string Environment() {
    static const char* const kNames[] = {"verbatim", "verbatim*", "comment"};
    const std::string name = kNames[Below(std::size(kNames))];
    const std::string part = Below(2) == 0 ? "\\begin" + std::string(Below(2), ' ') + "{" + name + "}" : "\\end{" + name + "}";
    switch (Below(4)) {
      case 0: return part;
      case 1: return "% " + part;
      case 2: return Text(Length(), true) + " " + part + " " + Text(Length(), true) + Ending();
      default: return part + Ending();
    }
  }

  std::string Line() {
    if (Below(6) == 0) return Environment();
    std::string line = Indent();
    if (Below(8) == 0) return line;
    line += Text(Length(), Below(3) != 0);
    return line + Ending();
  }

  std::string LineEnd() {
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    return kEnds[lineEnds_ < 3 ? lineEnds_ : Below(3)];
  }

  std::mt19937 random_;
  MergeCounting counting_;
  unsigned lineEnds_ = 0;  // CR LF, LF, CR, or a mixture
};

// Where the results part, for a failure message that a long line would drown.
std::string FromWhereTheyPart(const std::string& merged, const std::string& expected) {
  const std::size_t at = std::mismatch(merged.begin(), merged.begin() + std::min(merged.size(), expected.size()),
                                       expected.begin()).first - merged.begin();
  const std::size_t from = at < 40 ? 0 : at - 40;
  return "at byte " + std::to_string(at) + " of " + std::to_string(merged.size()) + " (expected " +
         std::to_string(expected.size()) + "): " + Shown(merged.substr(from, 100)) + "\nexpected " +
         Shown(expected.substr(from, 100));
}

TEST(LongLineMerging, WritesWhatAWholeLineMergeWrites) {
  for (const MergeCounting counting : {MergeCounting::kBytes, MergeCounting::kUtf8Characters}) {
    LongLineDocuments documents(20261222 + static_cast<unsigned>(counting), counting);
    for (unsigned i = 0; i < 150; ++i) {
      const std::string document = documents.Next();
      const std::string merged = Merged(document, counting, i);
      const std::string expected = ModelMerge(document, counting);
      ASSERT_TRUE(merged == expected) << (counting == MergeCounting::kBytes ? "bytes" : "UTF-8") << ", document " << i
                                      << ": " << FromWhereTheyPart(merged, expected);
    }
  }
}

std::string Repeated(std::string_view text, std::size_t times) {
  std::string repeated;
  for (; times > 0; --times) repeated += text;
  return repeated;
}

// What the pass holds of a line decides what it does with a line whose tabs or blanks run on past
// it, and with a verbatim environment that a long line begins.
TEST(LongLineMerging, JudgesALineFromWhatItHolds) {
  const std::string words = Repeated("word ", 16), tabs = std::string(kMergeHeld - 9, '\t');
  const std::string held = std::string(kMergeHeld, '\t'), longLine = Repeated("x", 70000);
  const struct {
    const char* what;
    std::string text, merged;
  } cases[] = {
      {"tabs that it holds go at a join", "a%\n" + tabs + "bc\n", "abc\n\n"},
      {"a line that goes on past what it holds is not joined", "a%\n" + tabs + Repeated("b", 10) + "\n",
       "a%\n" + tabs + Repeated("b", 10) + "\n"},
      {"nor takes a piece where its tabs run on past it", words + "frag%\n" + held + "x\n", words + "frag%\n" + held + "x\n"},
      {"but takes one after tabs that it holds", words + "frag%\n" + tabs + longLine + "\n", words + "\nfrag" + longLine + "\n"},
      {"a long line takes a piece before its \\begin, and keeps its own",
       words + "frag%\n" + longLine + " \\begin{verbatim} frag%\nx \ny\n\\end{verbatim}\n",
       words + "\nfrag" + longLine + " \\begin{verbatim} frag%\nx \ny\n\\end{verbatim}\n"},
      {"a long line that starts inside takes none",
       "\\begin{verbatim}\n" + words + "frag%\n" + longLine + " \\end{verbatim}\n",
       "\\begin{verbatim}\n" + words + "frag%\n" + longLine + " \\end{verbatim}\n"},
  };
  for (const auto& c : cases)
    for (const MergeCounting counting : {MergeCounting::kBytes, MergeCounting::kUtf8Characters}) {
      EXPECT_EQ(ModelMerge(c.text, counting), c.merged) << c.what;
      for (unsigned seed = 1; seed <= 3; ++seed) EXPECT_TRUE(Merged(c.text, counting, seed) == c.merged) << c.what;
    }
}

// ---- Short lines of every length, either way of looking at blocks of text --------------------------

// Lines of every length up to past what the pass looks at in one go, in words with a two-byte
// UTF-8 letter, which a line may end inside of; ending in a blank, in "%", in "\%" and in neither,
// each ended by `lineEnd` or by the three ends in turn: a line end, the LF of a CR LF and the bytes
// of a character fall at every place in the bytes that the pass marks at once.
std::string LinesOfEveryLength(std::string_view lineEnd) {
  static const char* const kEndings[] = {" ", "%", "x", "\\%", " %"};
  static const char* const kEnds[] = {"\r\n", "\r", "\n"};
  const std::string words = Repeated("wo\xD0\x96" "d ", 20);
  std::string text;
  for (std::size_t length = 0; length <= 70; ++length)
    for (std::size_t ending = 0; ending < std::size(kEndings); ++ending)
      text += words.substr(0, length) + kEndings[ending] +
              std::string(lineEnd.empty() ? kEnds[(length + ending) % 3] : lineEnd);
  return text;
}

TEST(LongLineMerging, MergesLinesOfEveryLengthAsAWholeLineMergeDoesEitherWay) {
  for (const bool portable : {false, true}) {
    UsePortableBlocks(portable);
    for (const std::string_view lineEnd : {"\r\n", "\r", "\n", ""}) {
      const std::string document = LinesOfEveryLength(lineEnd);
      for (const MergeCounting counting : {MergeCounting::kBytes, MergeCounting::kUtf8Characters}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
          const std::string merged = Merged(document, counting, seed);
          const std::string expected = ModelMerge(document, counting);
          EXPECT_TRUE(merged == expected) << (portable ? "portable" : "fastest") << ", line end " << Shown(std::string(lineEnd))
                                          << ": " << FromWhereTheyPart(merged, expected);
        }
      }
    }
  }
  UsePortableBlocks(false);
}

// ---- Lines made up to the limit, and the lines after them ----------------------------------------

// Short lines joined to `slack` characters under the limit, the last of them ending in a blank, in
// "%" right after a blank, or in the piece of a word broken at a "%", of one letter to past what the
// pass moves in one go; the first of them after leading blanks where `slack` is odd. Letters are
// `letter`.
std::string LinesToTheLimit(std::size_t ending, std::size_t slack, std::string_view letter) {
  static const std::size_t kPieces[] = {1, 5, 15, 16, 17, 31, 32, 33};
  const std::string end = ending == 0 ? " " : ending == 1 ? " %" : " " + Repeated(letter, kPieces[ending - 2]) + "%";
  // Characters as joined: the "%" of the last line stays, those of the others go.
  const std::size_t endCharacters = ending == 0 ? 1 : ending == 1 ? 2 : kPieces[ending - 2] + 2;
  const std::size_t indent = slack % 2 == 1 ? 2 : 0;
  const std::size_t rest = kMergeLimit - slack - indent - endCharacters;
  std::string text(indent, ' ');
  for (std::size_t line = 0; line < rest / 5 - 1; ++line) text += "wxyz \n";
  return text + std::string(5 + rest % 5, 'a') + end + "\n";
}

// Those lines, then `next`, a line that fits after them or does not, then lines that join up to the
// limit again.
std::string ParagraphToTheLimit(std::size_t ending, std::size_t slack, std::string_view next, std::string_view letter) {
  return LinesToTheLimit(ending, slack, letter) + std::string(next) + "\n" + Repeated("wxyz \n", 12) +
         "and the rest%\nof it\n\n";
}
constexpr std::size_t kParagraphEndings = 10;
const std::string kNextLines[] = {"x", "xy", "x%", "%", "  %", " x", "", "xyz ", "vwxyz%", std::string(59, 'v') + "%"};

// Every such paragraph, and lines of blanks before a word broken at a "%", which keep its piece;
// after a line of `before` letters, which, of every length up to past the bytes that the pass marks
// at once, puts each line at every place among them.
std::string ParagraphsToTheLimit(std::size_t before, std::string_view letter) {
  std::string text = Repeated(letter, before) + "\n\n";
  for (std::size_t ending = 0; ending < kParagraphEndings; ++ending)
    for (std::size_t slack = 0; slack < 6; ++slack)
      for (const std::string& next : kNextLines) text += ParagraphToTheLimit(ending, slack, next, letter);
  for (const std::string& next : kNextLines) text += std::string(16, ' ') + "ab%\n" + next + "\nend\n";
  return text;
}

void ExpectAsAWholeLineMerge(const std::string& document, MergeCounting counting, const std::string& what) {
  const std::string expected = ModelMerge(document, counting);
  for (unsigned seed = 1; seed <= 2; ++seed) {
    const std::string merged = Merged(document, counting, seed);
    ASSERT_TRUE(merged == expected) << (portableBlocks ? "portable, " : "fastest, ")
                                    << (counting == MergeCounting::kBytes ? "bytes, " : "UTF-8, ") << what << ": "
                                    << FromWhereTheyPart(merged, expected);
  }
}

TEST(LongLineMerging, WritesLinesMadeUpToTheLimitAsAWholeLineMergeDoesEitherWay) {
  for (const bool portable : {false, true}) {
    UsePortableBlocks(portable);
    for (const MergeCounting counting : {MergeCounting::kBytes, MergeCounting::kUtf8Characters}) {
      const std::string letter = counting == MergeCounting::kBytes ? "\xE6" : "\xD0\x96";
      for (std::size_t before = 0; before <= 70; ++before) {
        ExpectAsAWholeLineMerge(ParagraphsToTheLimit(before, letter), counting, std::to_string(before) + " before");
        // The text ends with the line after the one made up, in CR LF, the line end of two bytes.
        for (std::size_t ending = 0; ending < kParagraphEndings; ++ending) {
          std::string document = Repeated(letter, before) + "\n" + LinesToTheLimit(ending, 0, letter) + "xyz \n";
          for (std::size_t at = 0; (at = document.find('\n', at)) != npos; at += 2) document.insert(at, "\r");
          ExpectAsAWholeLineMerge(document, counting, std::to_string(before) + " before the end " + std::to_string(ending));
        }
      }
    }
  }
  UsePortableBlocks(false);
}

// ---- Many joins of short UTF-8 lines -------------------------------------------------------------

// UTF-8 characters of one to four bytes.
const std::string_view kCharacters[] = {"a", "\xD0\x96", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E"};

// Many short lines of UTF-8 characters of every length, most ending in a blank or "%", some after a
// control word, some after a tab, and now and then a line of blanks and tabs or one that begins or
// ends a verbatim environment: a line is joined many times over, and is longer in bytes than the limit long before it holds as many
// characters, so the count kept of its characters is added to, and taken from where a "%" goes, at
// many joins in a row.
std::string ManyShortUtf8Lines(unsigned seed) {
  std::mt19937 random(seed);
  const auto below = [&random](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random); };
  static const char* const kEndings[] = {" ", " ", "%", "%", "", " ab%", " \xD0\x96\xD0\x96%", " %", " \\ab%",
                                        " \\a\xD0\x96%"};
  static const char* const kLines[] = {"\\begin{verbatim}", "\\end{verbatim}", "\t", " \t "};
  std::string text;
  for (unsigned lines = 20 + below(200); lines > 0; --lines) {
    if (below(20) == 0) {
      text += kLines[below(std::size(kLines))] + std::string("\n");
      continue;
    }
    text.append(below(4) == 0 ? below(3) : 0, below(3) == 0 ? '\t' : ' ');
    for (unsigned n = 1 + below(12); n > 0; --n) text += below(8) == 0 ? " " : kCharacters[below(4)];
    text += kEndings[below(std::size(kEndings))];
    text += below(30) == 0 ? "\n\n" : "\n";
  }
  return text;
}

TEST(LongLineMerging, JoinsManyShortUtf8LinesAsAWholeLineMergeDoes) {
  for (unsigned i = 0; i < 300; ++i) {
    const std::string document = ManyShortUtf8Lines(i);
    const std::string merged = Merged(document, MergeCounting::kUtf8Characters, i);
    const std::string expected = ModelMerge(document, MergeCounting::kUtf8Characters);
    ASSERT_TRUE(merged == expected) << "document " << i << ": " << FromWhereTheyPart(merged, expected);
  }
}

// Seven lines of nine two-byte letters and an ending each, then one that brings the joined line to just under the
// limit, to it and just past it, in characters, when it is well past the limit in bytes: after a
// blank and after a "%", which goes at the join. The count of lines tells that the fixture stands
// where it should, on either side of the limit.
TEST(LongLineMerging, CountsTheCharactersOfALineJoinedManyTimes) {
  constexpr std::string_view kLetter = "\xD0\x96";
  for (const std::string ending : {" ", "%"}) {
    for (const std::size_t total : {kMergeLimit - 1, kMergeLimit, kMergeLimit + 1}) {
      std::string document;
      for (int i = 0; i < 7; ++i) document += Repeated(kLetter, 9) + ending + "\n";
      // What the seven hold joined, as the limit counts them: with their blanks, or with the last "%"
      // alone, the others having gone at the joins.
      const std::size_t held = ending == " " ? 70 : 64;
      // A paragraph after it, so that the joins end at its blank line rather than at the end of the text.
      document += Repeated(kLetter, total - held) + "\n\nend\n";
      const std::string merged = Merged(document, MergeCounting::kUtf8Characters, 1);
      EXPECT_EQ(merged, ModelMerge(document, MergeCounting::kUtf8Characters)) << ending << total;
      EXPECT_EQ(std::count(merged.begin(), merged.end(), '\n'), total <= kMergeLimit ? 3 : 4) << ending << total;
    }
  }
}

}  // namespace
}  // namespace kirlat
