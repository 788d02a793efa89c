#include "convert/short_line_merging.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/convert/pass_runner.h"

namespace kirlat {
namespace {

using testing::RunPass;
using testing::Shown;

std::string Merged(const std::string& working) { return RunPass(MergeShortLines, working); }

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

TEST(MergeShortLines, LastSpacePos) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0}, {"abc", 0}, {" ", 1}, {"a b", 2}, {"a b ", 4}, {"  x", 2}, {"a\tb", 0},
  };
  for (const auto& [line, position] : cases) EXPECT_EQ(LastSpacePos(line), position) << Shown(line);
}

}  // namespace
}  // namespace kirlat
