// What a conversion that succeeded tells of what it left out: the text after an end-of-text mark,
// and characters that the code page lacks. And the one escape that is refused rather than told, an
// escape of the end-of-text mark itself, which would cut the result short for whoever reads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kirlat/convert.h>

#include "frame_checks.h"
#include "tests/support/shown_bytes.h"

namespace kirlat {
namespace {

using testing::Form;
using testing::Shown;
using testing::TempFolder;

struct WarningCase {
  const char* name;
  Form form;
  std::string input;
  std::string result;
  Warnings warnings;
};

const std::string kA = "\\UNICODE{0x410}";  // А

const std::vector<WarningCase> kWarningCases = {
    {"a lone mark at the very end, as DOS editors write it", Form::kToSW, "line1 \xC0\r\n\x1A",
     "line1 " + kA + "\r\n", {}},
    {"text after the mark", Form::kToSW, "ab\x1A" "cd\r\n", "ab",
     {"the text ends at an end-of-text mark (0x1A) at byte 2; the 4 bytes after it are left out (the backup "
      "keeps them)."}},
    {"one byte after the mark", Form::kFromSWPlain, "x\x1Ay", "x",
     {"the text ends at an end-of-text mark (0x1A) at byte 1; the byte after it is left out (the backup keeps it)."}},
    {"the mark after an escape, merging", Form::kFromSWMerge, "line1 " + kA + "\r\n\x1Aline3 more\r\n",
     "line1 \xC0\r\n",
     {"the text ends at an end-of-text mark (0x1A) at byte 23; the 12 bytes after it are left out (the backup "
      "keeps them)."}},
    {"the mark in UTF-8", Form::kFromSWMergeUtf8, kA + "\x1A" "b", "\xD0\x90\r\n",
     {"the text ends at an end-of-text mark (0x1A) at byte 15; the byte after it is left out (the backup keeps it)."}},
    {"UTF-8 text read up to the mark", Form::kToSWUtf8, "\xD0\x90\x1A\x1A", kA,
     {"the text ends at an end-of-text mark (0x1A) at byte 2; the byte after it is left out (the backup keeps it)."}},
    {"a character 1251 lacks", Form::kFromSWPlain, "a\r\n\\UNICODE{0x3B1}\\UNICODE{0x3B2}", "a\r\n??",
     {"2 characters have no place in code page 1251 and became \"?\"; the first, U+03B1, is on line 2."}},
    {"one lost, merging", Form::kFromSWMerge, "one\r\ntwo\r\n\\UNICODE{0x3A9}", "one\r\ntwo\r\n?\r\n",
     {"1 character has no place in code page 1251 and became \"?\"; the first, U+03A9, is on line 3."}},
    {"a question mark of its own is no loss", Form::kFromSWPlain, "\\UNICODE{0x03F}" + kA, "?\xC0", {}},
    {"four, five and six digits", Form::kFromSWPlain, "\\UNICODE{0x2500}\\UNICODE{0x1F600}\\UNICODE{0x10FFFF}",
     "???", {"3 characters have no place in code page 1251 and became \"?\"; the first, U+2500, is on line 1."}},
    {"nothing lost in UTF-8", Form::kFromSWMergeUtf8, "\\UNICODE{0x3B1}", "\xCE\xB1\r\n", {}},
};

void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

class Warned : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warned, AfterAConversionThatSucceeded) {
  const WarningCase& c = GetParam();
  TempFolder folder;
  folder.Write("paper.tex", c.input);
  EXPECT_EQ(testing::Convert(c.form, folder / "paper.tex"), c.warnings);
  EXPECT_EQ(Shown(folder.Read("paper.tex")), Shown(c.result));
  EXPECT_TRUE(folder.Read("paper.~te") == c.input) << "the backup keeps the whole of the file";
}

INSTANTIATE_TEST_SUITE_P(Cases, Warned, ::testing::ValuesIn(kWarningCases), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// The first character lost far into a document, past the buffers of every pass: its line is counted
// over all of them, where lines end at CR LF, CR or LF.
TEST(Warned, TheLineOfTheFirstLostCharacterIsCountedOverTheWholeDocument) {
  std::string input;
  for (int line = 0; line < 30000; ++line) input += kA + (line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\r" : "\n");
  input += "\\UNICODE{0xAB}" + kA + "\\UNICODE{0xBB}\r\n";
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merging" : "not merging");
    TempFolder folder;
    folder.Write("paper.tex", input);
    EXPECT_EQ(ConvertFromSW(866, merge, folder / "paper.tex"),
              Warnings{"2 characters have no place in code page 866 and became \"?\"; the first, U+00AB, is on "
                       "line 30001."});
  }
}

// An escape of the end-of-text mark: the result would end there for every program that reads it
// after, so the file is refused with the escape's line, and nothing changes.
TEST(EndOfTextEscape, IsRefusedWithItsLineAndNothingChanges) {
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {"a\\UNICODE{0x01A}b\r\nmore lines\r\nand more\r\n",
       "Line 1: \\UNICODE{0x01A} is the end-of-text mark (0x1A), which would cut the text short there"},
      {"one " + kA + "\r\ntwo \\UNICODE{0x1A} and more text\r\n",
       "Line 2: \\UNICODE{0x1A} is the end-of-text mark (0x1A), which would cut the text short there"},
      {"\r\n\r\n\\UNICODE{0x001A}" + kA,
       "Line 3: \\UNICODE{0x001A} is the end-of-text mark (0x1A), which would cut the text short there"},
  };
  for (const Case& c : cases) {
    for (const Form form : {Form::kFromSWPlain, Form::kFromSWMerge, Form::kFromSWPlainUtf8, Form::kFromSWMergeUtf8}) {
      SCOPED_TRACE(std::string(testing::FormName(form)) + ": " + Shown(c.input));
      TempFolder folder;
      folder.Write("paper.tex", c.input);
      EXPECT_EQ(testing::ConversionMessage(form, folder / "paper.tex"), c.message);
      EXPECT_EQ(testing::Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", c.input}}));
    }
  }
}

}  // namespace
}  // namespace kirlat
