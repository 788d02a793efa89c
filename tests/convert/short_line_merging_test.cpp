#include "convert/passes/short_line_merging.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

#include "convert/passes/code_pages.h"
#include "convert/passes/utf8_sequences.h"
#include "tests/convert/pass_runner.h"
#include "tests/convert/tex_reading.h"

namespace kirlat {
namespace {

using testing::RunPass;
using testing::Shown;
using testing::TexReader;
using testing::TexReading;
using testing::TexTokens;

std::string Merged(const std::string& working, MergeCounting counting = MergeCounting::kBytes) {
  return RunPass([&](TextInput& in, TextOutput& out) { MergeShortLines(in, out, counting); }, working);
}

// Lines as a file holds them, each followed by `end`.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

std::string Letters(std::size_t count, char letter = 'w') { return std::string(count, letter); }

struct MergeCase {
  std::string working;
  std::string result;
};

TEST(MergeShortLines, JoinsShortLinesAndMovesBrokenPieces) {
  const std::string piece = Letters(40) + " " + Letters(24, 'v') + " ";
  const MergeCase cases[] = {
      {"", "\r\n"},
      {"word%", Lines({"word%"})},
      {"word ", Lines({"word "})},
      {"one \r\ntwo", Lines({"one two", ""})},
      {Lines({"one ", "two"}), Lines({"one two", ""})},
      {Lines({"word%", "next", "more"}), Lines({"wordnext", "more"})},
      {Lines({"one two%", "three four%", "five"}), Lines({"one twothree fourfive", ""})},
      {Lines({"%", "abc"}), Lines({"%", "abc"})},
      {Lines({"%", Letters(77)}), Lines({"%", Letters(77)})},
      {Lines({"abc%", Letters(76)}), Lines({"abc%", Letters(76)})},
      {Lines({"ab %", "", "cd"}), Lines({"ab ", "", "cd"})},
      {Lines({"abc de%", "", "xyz"}), Lines({"abc de%", "", "xyz"})},
      {Lines({"first line ", "sec%"}), Lines({"first line sec%", ""})},
      {Lines({Letters(300) + " %", "b"}), Lines({Letters(300) + " ", "b"})},
      {Lines({"a\nb %", "c"}), Lines({"a", "b c", ""}, "\n")},
      {"\xC0\xC1\r\n" + std::string(12, '\x1A'), Lines({"\xC0\xC1"})},
      // Worked examples.
      {Lines({"alpha beta ", "gamma delta ", "epsilon", "", "zeta"}),
       Lines({"alpha beta gamma delta epsilon", "", "zeta"})},
      {Lines({"Conver%", "sion of text", "next"}), Lines({"Conversion of text", "next"})},
      {Lines({Letters(69) + " ", "1234567", "tail"}), Lines({Letters(69) + " 1234567", "tail"})},
      {Lines({Letters(69) + " ", "12345678", "tail"}), Lines({Letters(69) + " ", "12345678", "tail"})},
      {Lines({piece + "frag%", "ment continues", "tail"}), Lines({piece, "fragment continues", "tail"})},
      {Lines({"end of sentence. %", Letters(70), "one ", "two"}),
       Lines({"end of sentence. ", Letters(70), "one two", ""})},
      // More of the limit and of the line ends.
      {Lines({Letters(69) + "%", "1234567"}), Lines({Letters(69) + "1234567", ""})},
      {Lines({Letters(69) + "%", "12345678"}), Lines({Letters(69) + "%", "12345678"})},
      {Lines({Letters(80) + " frag%", "ment"}), Lines({Letters(80) + " ", "fragment"})},
      {Lines({"a\t", "b"}), Lines({"a\t", "b"})},
      {"a \rb", Lines({"a b", ""})},
      {Lines({"", "a ", "b"}), Lines({"", "a b", ""})},
      // TeX comments: a blank or "%" inside one ends no short line.
      {Lines({"% note ", "\\section{Results}"}), Lines({"% note ", "\\section{Results}"})},
      {Lines({"text % note ", "more"}), Lines({"text % note ", "more"})},
      {Lines({"50\\%", "of the text"}), Lines({"50\\%", "of the text"})},
      {Lines({"a\\\\\\%", "b"}), Lines({"a\\\\\\%", "b"})},
      {Lines({"line\\\\%", "next"}), Lines({"line\\\\next", ""})},
      {Lines({"5\\% of%", "the"}), Lines({"5\\% ofthe", ""})},
      {Lines({"50\\% of ", "the text"}), Lines({"50\\% of the text", ""})},
      {Lines({"x % note%", "more"}), Lines({"x % note%", "more"})},
      {Lines({"%%", "more"}), Lines({"%%", "more"})},
      {Lines({"text %% c frag%", Letters(77)}), Lines({"text %% c frag%", Letters(77)})},
      {Lines({"aaa bbb % c frag%", "", "x"}), Lines({"aaa bbb % c frag%", "", "x"})},
      {Lines({Letters(60) + " frag%", Letters(20)}), Lines({Letters(60) + " ", "frag" + Letters(20)})},
      {Lines({"\\\\ frag%", Letters(77)}), Lines({"\\\\ ", "frag" + Letters(77)})},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(Merged(c.working)), Shown(c.result)) << Shown(c.working);
}

// The three line ends of a working file, and the one the result then has.
struct LineEnd {
  const char* name;
  std::string working;
  std::string result;
};
const LineEnd kLineEnds[] = {{"CR LF", "\r\n", "\r\n"}, {"LF", "\n", "\n"}, {"CR", "\r", "\r\n"}};

struct LinesCase {
  const char* what;
  std::initializer_list<std::string> working;
  std::initializer_list<std::string> result;
};

TEST(MergeShortLines, TheSameLinesInEachLineEnd) {
  const LinesCase cases[] = {
      {"joined at a blank", {"one ", "two", "three"}, {"one two", "three"}},
      {"joined at a \"%\"", {"Conver%", "sion", "next"}, {"Conversion", "next"}},
      {"a blank line stays between lines", {"one ", "  ", "two"}, {"one ", "  ", "two"}},
      {"a line of blanks is not joined", {"  ", "two"}, {"  ", "two"}},
      {"a join stops at an empty line", {"a ", "b ", "", "c"}, {"a b ", "", "c"}},
      {"a paragraph break takes no piece", {"abc de%", "   ", "xyz"}, {"abc de%", "   ", "xyz"}},
      {"the empty line after a join of the last line takes no piece", {"first line ", "sec%"}, {"first line sec%", ""}},
      {"a lone \"%\" is not joined", {"%", "abc"}, {"%", "abc"}},
      {"a \"%\" after blanks alone stays", {"a", "  %", Letters(77)}, {"a", "  %", Letters(77)}},
      {"a piece moves only where more than blanks remain", {" ab%", Letters(77)}, {" ab%", Letters(77)}},
      {"a line of \"%\" alone is joined to a line before it", {"ab ", "%", "cd"}, {"ab cd", ""}},
      {"a join at a \"%\" drops the blanks that start the next line", {"Conver%", "  sion"}, {"Conversion", ""}},
      {"the limit counts the next line without them", {Letters(70) + "%", "   123456"}, {Letters(70) + "123456", ""}},
      {"one character more is over the limit", {Letters(70) + "%", "   1234567"}, {Letters(70) + "%", "   1234567"}},
      {"a moved piece takes their place", {Letters(70) + " frag%", "  ment"}, {Letters(70) + " ", "fragment"}},
      {"a join at a blank keeps them", {"one ", "  two"}, {"one   two", ""}},
      {"a moved piece's \"\\%\" keeps no join from its line", {Letters(70) + " 5\\%x%", "yz ", "w"},
       {Letters(70) + " ", "5\\%xyz w", ""}},
      {"a comment after a moved piece keeps its line from a join", {Letters(70) + " frag%", "ment % c ", "w"},
       {Letters(70) + " ", "fragment % c ", "w"}},
      {"a line with a moved piece is joined at its \"%\"", {Letters(70) + " frag%", "  ment%", "w"},
       {Letters(70) + " ", "fragmentw", ""}},
      {"a moved piece's backslashes leave the \"%\" after them a comment", {Letters(70) + " ab\\\\%", "% c ", "w"},
       {Letters(70) + " ", "ab\\\\% c ", "w"}},
      {"a line end where the input's buffer ends", {Letters(65534) + " ", "b"}, {Letters(65534) + " ", "b"}},
      {"a line longer than the input's buffer", {Letters(70000) + " %", "b"}, {Letters(70000) + " ", "b"}},
  };
  for (const auto& c : cases)
    for (const auto& end : kLineEnds)
      EXPECT_EQ(Shown(Merged(Lines(c.working, end.working))), Shown(Lines(c.result, end.result))) << c.what << ", " << end.name;
}

// Lines end at CR LF, CR or LF, in any mixture; the first line end decides the result's.
TEST(MergeShortLines, TheResultHasTheFirstLineEnd) {
  const MergeCase cases[] = {
      {"a \nb \r\nc \rd", "a b c d\n\n"},
      {"a \r\nb \nc \rd", "a b c d\r\n\r\n"},
      {"a \rb \nc", "a b c\r\n\r\n"},
      {"a\n\r\nb", "a\n\nb\n"},
      {"a\r\r\nb", "a\r\n\r\nb\r\n"},
      {"\t\x01 \nb\n" + Letters(20), "\t\x01 b\n" + Letters(20) + "\n"},
      {Letters(20) + "\t\x0B \nb", Letters(20) + "\t\x0B b\n\n"},
      {"\n", "\n"},
      {"x\n", "x\n"},
      {"x", "x\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(Merged(c.working)), Shown(c.result)) << Shown(c.working);
}

// Texts such as the decoding pass leaves, in code page 1251: paragraphs of Latin and Cyrillic
// words, "50\%", "\\", math and commands of Latin and of Cyrillic letters, in lines of any width
// broken at blanks, at a blank and "%", inside words and commands with "%" and at nothing; lines
// that start with blanks or tabs, lines of "%" alone or after blanks, comments that end in a blank,
// after a word or on lines of their own; paragraphs parted by empty lines and lines of blanks and
// tabs; verbatim environments, and their beginnings in comments; one kind of line end or a mixture,
// and a last line with or without one.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(unsigned seed) : random_(seed) {}

  std::string Next() {
    lineEnds_ = Below(4);
    std::string text;
    for (unsigned paragraphs = 1 + Below(4); paragraphs > 0; --paragraphs) {
      Paragraph(text);
      if (paragraphs > 1) ParagraphBreak(text);
    }
    if (Below(3) == 0) text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
  }

 private:
  struct Word {
    std::string text;
    bool breaks;  // a "%" may break it
  };

  unsigned Below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }

  Word NextWord() {
    static const Word kMarkup[] = {{"50\\%", false},    {"\\\\", false},     {"\\cite{key}", false},
                                   {"$x^2+1$", false}, {"\\alpha", true},  {"{\\bf x}", false},
                                   {"---", false},     {"\xAB\xE4\xE0\xBB", false}, {"\\\xE0\xE1\xE2", true},
                                   {"\\noindent", false}, {"\\,", false}};
    if (Below(5) == 0) return kMarkup[Below(std::size(kMarkup))];
    std::string letters;
    const bool cyrillic = Below(2) == 0;
    for (unsigned count = 1 + Below(10); count > 0; --count)
      letters += cyrillic ? static_cast<char>(0xC0 + Below(64)) : static_cast<char>('a' + Below(26));
    return {letters, true};
  }

  std::string LineEnd() {
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    return kEnds[lineEnds_ < 3 ? lineEnds_ : Below(3)];
  }

  std::string Indent() {
    static const char* const kIndents[] = {" ", "  ", "   ", "\t", " \t"};
    return Below(4) == 0 ? kIndents[Below(std::size(kIndents))] : "";
  }

  void EndLine(std::string& text, std::string& line) {
    text += line + LineEnd();
    line = Indent();
  }

  void Paragraph(std::string& text) {
    if (Below(6) == 0) return Verbatim(text);
    const std::size_t width = 4 + Below(100);
    std::string line = Indent();
    for (unsigned words = 1 + Below(30); words > 0; --words) {
      Word word = NextWord();
      if (word.breaks && word.text.size() >= 2 && line.size() + word.text.size() > width && Below(2) == 0) {
        const std::size_t cut = 1 + Below(word.text.size() - 1);
        line += word.text.substr(0, cut) + "%";
        EndLine(text, line);
        word.text.erase(0, cut);
      }
      line += word.text;
      if (words > 1 && line.size() < width) {
        line += ' ';
      } else {
        BreakAfterWord(line);
        EndLine(text, line);
        if (words > 1) LineBetween(text);
      }
    }
  }

  void BreakAfterWord(std::string& line) {
    static const char* const kComments[] = {" % note", " % note ", " %% note %"};
    static const char* const kBreaks[] = {" ", " %", "%", ""};
    if (Below(8) == 0)
      line += kComments[Below(std::size(kComments))];
    else
      line += kBreaks[Below(std::size(kBreaks))];
  }

  // An environment of lines that end short, as TeX must read them as they stand, or its beginning
  // in a comment, which begins none.
  void Verbatim(std::string& text) {
    static const char* const kBegins[] = {"\\begin{verbatim}", "\\begin{verbatim*}", "\\begin {comment}", "% \\begin{verbatim}"};
    static const char* const kEnds[] = {"\\end{verbatim}", "\\end{verbatim*}", "\\end{comment}", "\\end{verbatim}"};
    static const char* const kLines[] = {"  two words ", "50% of%", "\\foo%", "\t", "", "a \\end{comment} b "};
    const unsigned kind = Below(std::size(kBegins));
    std::string line = kBegins[kind];
    EndLine(text, line);
    for (unsigned lines = Below(5); lines > 0; --lines) text += kLines[Below(std::size(kLines))] + LineEnd();
    line = kEnds[kind] + std::string(Below(2) == 0 ? " " : "");
    EndLine(text, line);
  }

  void LineBetween(std::string& text) {
    static const char* const kLines[] = {"%", "  %", "% a comment ", "%%"};
    if (Below(8) == 0) text += kLines[Below(std::size(kLines))] + LineEnd();
  }

  void ParagraphBreak(std::string& text) {
    static const char* const kBreaks[] = {"", " ", "   ", "\t", " \t "};
    for (unsigned lines = 1 + Below(2); lines > 0; --lines) text += kBreaks[Below(std::size(kBreaks))] + LineEnd();
  }

  std::mt19937 random_;
  unsigned lineEnds_ = 0;  // CR LF, LF, CR, or a mixture
};

// The tokens of a reading from the first one where it parts from the other, for a failure message.
std::string FromWhereTheyPart(const TexTokens& reading, const TexTokens& other) {
  std::size_t at = 0;
  while (at < reading.size() && at < other.size() && reading[at] == other[at]) ++at;
  std::string shown = "from token " + std::to_string(at) + ":";
  for (std::size_t i = at; i < reading.size() && i < at + 12; ++i) shown += " [" + reading[i] + "]";
  return Shown(shown);
}

// The same text in UTF-8.
std::string InUtf8(const std::string& text) {
  const CodePage& codePage = CodePage::ForNumber(1251);
  std::string utf8;
  for (const char c : text) {
    char bytes[kLongestUtf8Sequence];
    utf8.append(bytes, WriteUtf8(bytes, codePage.ToUnicode(static_cast<unsigned char>(c))) - bytes);
  }
  return utf8;
}

::testing::AssertionResult TexReadsTheSame(const std::string& document, const std::string& merged, TexReading reading) {
  const TexTokens read = TexReader::Read(merged, reading), expected = TexReader::Read(document, reading);
  if (read == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (reading == TexReading::kPdflatex ? "pdflatex" : "LuaLaTeX") << ": "
                                       << Shown(document) << "\nmerged: " << Shown(merged) << "\nread "
                                       << FromWhereTheyPart(read, expected) << "\nexpected "
                                       << FromWhereTheyPart(expected, read);
}

// In 1251 as pdflatex reads it, and in UTF-8 as pdflatex and LuaLaTeX read it.
TEST(MergeShortLines, TexReadsTheResultAsTheText) {
  DocumentGenerator documents(20261222);
  for (int i = 0; i < 1000; ++i) {
    const std::string document = documents.Next();
    ASSERT_TRUE(TexReadsTheSame(document, Merged(document), TexReading::kPdflatex)) << "document " << i;
    const std::string utf8 = InUtf8(document);
    const std::string merged = Merged(utf8, MergeCounting::kUtf8Characters);
    ASSERT_TRUE(TexReadsTheSame(utf8, merged, TexReading::kPdflatex)) << "document " << i << " in UTF-8";
    ASSERT_TRUE(TexReadsTheSame(utf8, merged, TexReading::kLuaLatex)) << "document " << i << " in UTF-8";
  }
}

// In UTF-8 the limit counts characters: a Cyrillic letter is two bytes and one character.
TEST(MergeShortLines, InUtf8TheLimitCountsCharacters) {
  std::string letters;
  for (int i = 0; i < 69; ++i) letters += "\xD0\x96";  // Zhe
  const struct {
    std::string next;
    bool joined;
  } cases[] = {{"1234567", true}, {"12345678", false}, {"\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.next));
    const std::string text = Lines({letters + " ", c.next, "tail"});
    const std::string joined = Lines({letters + " " + c.next, "tail"});
    EXPECT_EQ(Merged(text, MergeCounting::kUtf8Characters), c.joined ? joined : text);
    EXPECT_EQ(Merged(text, MergeCounting::kBytes), text) << "as bytes the lines are too long to join";
  }
}

// Eleven short lines of four-byte characters joined into one of the limit's characters, more bytes
// than the line being made up first has room for, or, one character more, into two.
TEST(MergeShortLines, InUtf8AJoinedLineMayHoldFourBytesACharacter) {
  const std::string clef = "\xF0\x9D\x84\x9E";
  std::string six;
  for (int i = 0; i < 6; ++i) six += clef;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += six + " \n";
  std::string joined;
  for (int i = 0; i < 10; ++i) joined += six + " ";
  EXPECT_EQ(Merged(ten + six + "x\nend\n", MergeCounting::kUtf8Characters), joined + six + "x\nend\n");
  EXPECT_EQ(Merged(ten + six + "xy\nend\n", MergeCounting::kUtf8Characters), joined + "\n" + six + "xy\nend\n");
}

// A piece that could not stand within the limit on a line of its own stays with its "%", on a line
// held whole and on one longer than the input's buffer, which the pass does not hold.
TEST(MergeShortLines, APieceLongerThanTheLimitStaysOnItsLine) {
  const std::string zhe = "\xD0\x96", dash = "\xE2\x80\x94";
  const struct {
    MergeCounting counting;
    std::string letter;
    std::size_t letters;
    bool moves;
  } cases[] = {
      {MergeCounting::kBytes, "w", 77, true},           {MergeCounting::kBytes, "w", 78, false},
      {MergeCounting::kBytes, "\xC6", 78, false},       {MergeCounting::kUtf8Characters, zhe, 77, true},
      {MergeCounting::kUtf8Characters, zhe, 78, false}, {MergeCounting::kUtf8Characters, dash, 77, true},
      {MergeCounting::kUtf8Characters, dash, 78, false}, {MergeCounting::kUtf8Characters, "w", 78, false},
  };
  for (const auto& c : cases)
    for (const std::string& before : {std::string("first words "), Letters(70000) + " "}) {
      std::string piece;
      for (std::size_t i = 0; i < c.letters; ++i) piece += c.letter;
      SCOPED_TRACE(Shown(piece) + (c.counting == MergeCounting::kBytes ? " in bytes" : " in UTF-8") + " after " +
                   std::to_string(before.size()) + " bytes");
      const std::string text = Lines({before + piece + "%", "  next"});
      EXPECT_EQ(Merged(text, c.counting), c.moves ? Lines({before, piece + "next"}) : text);
    }
}

TEST(MergeShortLines, LastSpacePos) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0}, {"abc", 0}, {" ", 1}, {"a b", 2}, {"a b ", 4}, {"  x", 2}, {"a\tb", 0},
  };
  for (const auto& [line, position] : cases) EXPECT_EQ(LastSpacePos(line), position) << Shown(line);
}

}  // namespace
}  // namespace kirlat
