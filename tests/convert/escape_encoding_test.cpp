#include "convert/passes/escape_encoding.h"

#include <gtest/gtest.h>

#include "convert/passes/code_pages.h"

#include <cstdio>
#include <string>

#include <kirlat/convert.h>
#include "tests/convert/frame_checks.h"
#include "tests/convert/code_page_passes.h"
#include "tests/convert/pass_runner.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::Encoded;
using testing::RunPass;
using testing::Shown;
using testing::TempFolder;

// The message of the pass's refusal of UTF-8 text; empty when it took the text.
std::string Utf8Refusal(const std::string& bytes) {
  try {
    Encoded(kUtf8CodePage, bytes);
  } catch (const InvalidUtf8Error& error) {
    return error.what();
  }
  return "";
}

std::string InvalidAt(std::size_t offset) { return "Byte " + std::to_string(offset) + " is not valid UTF-8"; }

std::string EscapeOf(unsigned codePoint) {
  char text[24];
  std::snprintf(text, sizeof text, "\\UNICODE{0x%02X}", codePoint);
  return text;
}

struct ByteRange {
  int codePage;
  unsigned first;
  unsigned last;
  std::size_t digits;
};

// How many digits each upper-half byte gets, per code page.
constexpr ByteRange kDigitCounts[] = {
    {866, 0x80, 0xAF, 3}, {866, 0xB0, 0xDF, 4}, {866, 0xE0, 0xEF, 3}, {866, 0xF0, 0xF7, 3},
    {866, 0xF8, 0xF8, 2}, {866, 0xF9, 0xF9, 4}, {866, 0xFA, 0xFA, 2}, {866, 0xFB, 0xFC, 4},
    {866, 0xFD, 0xFD, 2}, {866, 0xFE, 0xFE, 4}, {866, 0xFF, 0xFF, 2},
    {1251, 0xC0, 0xFF, 3}, {1251, 0xA8, 0xA8, 3}, {1251, 0xB8, 0xB8, 3},
    {1251, 0x80, 0x81, 3}, {1251, 0x83, 0x83, 3}, {1251, 0x8A, 0x8A, 3}, {1251, 0x8C, 0x90, 3},
    {1251, 0x9A, 0x9A, 3}, {1251, 0x9C, 0x9F, 3}, {1251, 0xA1, 0xA3, 3}, {1251, 0xA5, 0xA5, 3},
    {1251, 0xAA, 0xAA, 3}, {1251, 0xAF, 0xAF, 3}, {1251, 0xB2, 0xB4, 3}, {1251, 0xBA, 0xBA, 3},
    {1251, 0xBC, 0xBF, 3},
    {1251, 0xA0, 0xA0, 2}, {1251, 0xA4, 0xA4, 2}, {1251, 0xA6, 0xA7, 2}, {1251, 0xA9, 0xA9, 2},
    {1251, 0xAB, 0xAE, 2}, {1251, 0xB0, 0xB1, 2}, {1251, 0xB5, 0xB7, 2}, {1251, 0xBB, 0xBB, 2},
    {1251, 0x82, 0x82, 4}, {1251, 0x84, 0x89, 4}, {1251, 0x8B, 0x8B, 4}, {1251, 0x91, 0x97, 4},
    {1251, 0x99, 0x99, 4}, {1251, 0x9B, 0x9B, 4}, {1251, 0xB9, 0xB9, 4},
    {1251, 0x98, 0x98, 2},
};

// Each byte's escape holds the code point of the code page's table, which code_pages_test holds
// against the system's converter, with the digit count of its range; together the ranges cover the
// whole upper half of both code pages.
TEST(EncodeEscapes, EveryUpperByteOfBothCodePages) {
  int covered[2] = {0, 0};
  for (const auto& range : kDigitCounts) {
    const CodePage& table = CodePage::ForNumber(range.codePage);
    for (unsigned byte = range.first; byte <= range.last; ++byte) {
      ++covered[range.codePage == 866 ? 0 : 1];
      const auto b = static_cast<unsigned char>(byte);
      const unsigned codePoint = table.ToUnicode(b);
      const std::string escape = Encoded(range.codePage, std::string(1, static_cast<char>(b)));
      EXPECT_EQ(escape, EscapeOf(codePoint)) << range.codePage << " byte " << std::hex << byte;
      EXPECT_EQ(escape.size(), 12 + range.digits) << range.codePage << " byte " << std::hex << byte;
    }
  }
  EXPECT_EQ(covered[0], 128);
  EXPECT_EQ(covered[1], 128);
}

struct EncodeCase {
  int codePage;
  std::string input;
  std::string output;
};

TEST(EncodeEscapes, ExamplesAndEdgeCases) {
  std::string ascii;
  for (int b = 0; b < 0x80; ++b)
    if (b != 0x1A) ascii += static_cast<char>(b);
  const EncodeCase cases[] = {
      {1251, "\xC0", "\\UNICODE{0x410}"},
      {1251, "\xB8", "\\UNICODE{0x451}"},
      {1251, "\xA0", "\\UNICODE{0xA0}"},
      {1251, "\xB9", "\\UNICODE{0x2116}"},
      {1251, "\x98", "\\UNICODE{0x98}"},
      {866, "\x80", "\\UNICODE{0x410}"},
      {866, "\xC4", "\\UNICODE{0x2500}"},
      {1251, "\xC4\xE0", "\\UNICODE{0x414}\\UNICODE{0x430}"},
      {866, "\x84\xA0", "\\UNICODE{0x414}\\UNICODE{0x430}"},
      {866, "\xC0", "\\UNICODE{0x2514}"},  // a 1251 file read as 866: other characters, no error
      {1251, "", ""},
      {1251, ascii, ascii},
      {866, ascii, ascii},
      {1251, std::string("a\r\nb\nc\rd\0e", 10), std::string("a\r\nb\nc\rd\0e", 10)},
      {1251, "\xC0\r\n\xC1\n", "\\UNICODE{0x410}\r\n\\UNICODE{0x411}\n"},
      {1251, "ab\xC0\x1A\xC1" "cd", "ab\\UNICODE{0x410}"},
      {1251, "\\UNICODE{0x410}", "\\UNICODE{0x410}"},
      {1251, "\\UNICODE{0x410}\xC0", "\\UNICODE{0x410}\\UNICODE{0x410}"},
      {1251, "\xAB\xC4\xE0\xBB \x97 \xB9 5", "\\UNICODE{0xAB}\\UNICODE{0x414}\\UNICODE{0x430}\\UNICODE{0xBB} "
                                            "\\UNICODE{0x2014} \\UNICODE{0x2116} 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.codePage, c.input), c.output) << c.codePage << ' ' << Shown(c.input);
}

// The text encoded one byte at a time, as the pass must encode it whole.
std::string ByteByByte(int codePage, const std::string& input) {
  const CodePage& table = CodePage::ForNumber(codePage);
  std::string expected;
  for (unsigned char b : input) expected += b < 0x80 ? std::string(1, static_cast<char>(b)) : EscapeOf(table.ToUnicode(b));
  return expected;
}

// The pass encodes bytes a few at a time: texts of every length up to a few such groups, of ASCII
// and escapes of each size mixed, end in every place of a group.
TEST(EncodeEscapes, EveryLengthOfShortText) {
  const std::string mixed = "a\xC0 \xB9\xA0\xC1\x98{\xFF\x80}\r\n\xE0\x97z\xA8";
  for (std::size_t length = 0; length <= mixed.size(); ++length) {
    const std::string input = mixed.substr(0, length);
    EXPECT_EQ(Encoded(1251, input), ByteByByte(1251, input)) << Shown(input);
  }
}

// Upper-half bytes in long runs and around the buffer's edges give the same escapes as one by one.
TEST(EncodeEscapes, LongTextsAsByteByByte) {
  std::string input;
  for (int round = 0; round < 1000; ++round)
    for (int b = 0; b < 256; ++b)
      if (b != 0x1A) input += static_cast<char>(b);
  for (int codePage : {866, 1251}) {
    const std::string expected = ByteByByte(codePage, input);
    const std::string encoded = Encoded(codePage, input);
    ASSERT_EQ(encoded.size(), expected.size()) << codePage;
    EXPECT_TRUE(encoded == expected) << codePage;
  }
}

// Each code point from 0x80 up becomes its escape, with as many digits as it needs and at least two;
// ASCII is copied, and a byte-order mark is a character like any other.
TEST(EncodeEscapesFromUtf8, EveryLengthOfSequence) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain \\TeX{}\r\n", "plain \\TeX{}\r\n"},
      {std::string("a\0b\x7F", 4), std::string("a\0b\x7F", 4)},
      {"\xC2\x80", "\\UNICODE{0x80}"},
      {"\xC2\xAB", "\\UNICODE{0xAB}"},
      {"\xC3\xA9", "\\UNICODE{0xE9}"},
      {"\xD0\x90\xD1\x8F", "\\UNICODE{0x410}\\UNICODE{0x44F}"},
      {"\xDF\xBF", "\\UNICODE{0x7FF}"},
      {"\xE0\xA0\x80", "\\UNICODE{0x800}"},
      {"\xE2\x80\x94", "\\UNICODE{0x2014}"},
      {"\xE2\x84\x96", "\\UNICODE{0x2116}"},
      {"\xED\x9F\xBF", "\\UNICODE{0xD7FF}"},
      {"\xEE\x80\x80", "\\UNICODE{0xE000}"},
      {"\xEF\xBF\xBF", "\\UNICODE{0xFFFF}"},
      {"\xEF\xBB\xBF\\documentclass", "\\UNICODE{0xFEFF}\\documentclass"},
      {"\xF0\x90\x80\x80", "\\UNICODE{0x10000}"},
      {"\xF0\x9F\x98\x80", "\\UNICODE{0x1F600}"},
      {"\xF4\x8F\xBF\xBF", "\\UNICODE{0x10FFFF}"},
      {"\xD0\x94\xD0\xB0, \xE2\x80\x94 \xF0\x9F\x98\x80!\r\n",
       "\\UNICODE{0x414}\\UNICODE{0x430}, \\UNICODE{0x2014} \\UNICODE{0x1F600}!\r\n"},
      {"\\UNICODE{0x410}\xD0\x90", "\\UNICODE{0x410}\\UNICODE{0x410}"},
      {"ab\xD0\x90\x1A\xFF after the mark", "ab\\UNICODE{0x410}"},
  };
  for (const auto& [input, output] : cases) EXPECT_EQ(Encoded(kUtf8CodePage, input), output) << Shown(input);
}

// What is not UTF-8 is refused at the offset of the first sequence that is wrong, counted in bytes.
TEST(EncodeEscapesFromUtf8, InvalidSequencesOfEachKind) {
  struct Case {
    const char* kind;
    std::string input;
    std::size_t offset;
  };
  const Case cases[] = {
      {"a continuation byte first", "\x80", 0},
      {"a continuation byte after ASCII", "abc\xBF", 3},
      {"a continuation byte after a whole sequence", "\xD0\x90\x90", 2},
      {"the offset counts bytes, not characters", "\xD0\x90\xD0\x91 \xA0", 5},
      {"overlong in two bytes", "x\xC0\x80", 1},
      {"overlong in two bytes, the highest", "\xC1\xBF", 0},
      {"overlong in three bytes", "\xE0\x80\x80", 0},
      {"overlong in three bytes, the highest", "\xE0\x9F\xBF", 0},
      {"overlong in four bytes", "\xF0\x80\x80\x80", 0},
      {"overlong in four bytes, the highest", "\xF0\x8F\xBF\xBF", 0},
      {"cut short by ASCII, two bytes", "\xD0x", 0},
      {"cut short by ASCII, three bytes", "ab\xE2\x82x", 2},
      {"cut short by ASCII, four bytes", "\xF0\x9F\x98x", 0},
      {"cut short by another lead byte", "\xE2\xD0\x90", 0},
      {"cut short by the end, two bytes", "ab\xD0", 2},
      {"cut short by the end, three bytes", "\xE2\x82", 0},
      {"cut short by the end, four bytes", "\xD0\x90\xF0\x9F\x98", 2},
      {"cut short by the end mark", "ab\xD0\x1A\x90", 2},
      {"cut short by the end mark, four bytes", "\xF0\x9F\x98\x1A\x80", 0},
      {"the first surrogate", "\xED\xA0\x80", 0},
      {"the last surrogate", "a\xED\xBF\xBF", 1},
      {"just above 10FFFF", "\xF4\x90\x80\x80", 0},
      {"a lead byte of no sequence", "\xF5\x80\x80\x80", 0},
      {"the byte FF", "\xFF", 0},
      {"a code page 1251 letter", "\\section{\xC0}", 9},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Refusal(c.input), InvalidAt(c.offset)) << c.kind;
}

// Sequences split between two buffers of the input, at every place, are read whole; a wrong one is
// found at its place in the whole text.
TEST(EncodeEscapesFromUtf8, SequencesAcrossTheBufferBoundary) {
  const std::pair<std::string, std::string> valid[] = {
      {"\xD0\x90", "\\UNICODE{0x410}"},
      {"\xE2\x84\x96", "\\UNICODE{0x2116}"},
      {"\xF0\x9F\x98\x80", "\\UNICODE{0x1F600}"},
  };
  const std::string invalid[] = {"\xE2\x84x", "\x84", "\xF0\x9F\x98\xD0\x90"};
  for (std::size_t at = TextInput::kBufferSize - 6; at <= TextInput::kBufferSize + 1; ++at) {
    const std::string before(at, 'a');
    for (const auto& [input, output] : valid)
      EXPECT_TRUE(Encoded(kUtf8CodePage, before + input + "z") == before + output + "z") << Shown(input) << " at " << at;
    for (const auto& input : invalid)
      EXPECT_EQ(Utf8Refusal(before + input + "z"), InvalidAt(at)) << Shown(input) << " at " << at;
    EXPECT_EQ(Utf8Refusal(before + "\xE2\x84"), InvalidAt(at)) << "cut short by the end at " << at;
  }
}

// Text that is not UTF-8 changes nothing: the document and the old backup stay, and no working
// file is left.
TEST(ConvertToSW, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
  const std::string longText(200000, 'L');
  const std::pair<std::string, std::size_t> cases[] = {
      {"\xD0\x94\xD0\xB0 \xC4\xE0\r\n", 5},
      {longText + "\xD0", longText.size()},
  };
  for (const auto& [input, offset] : cases) {
    TempFolder folder;
    folder.Write("paper.tex", input);
    folder.Write("paper.~te", "old backup");
    const auto before = testing::Snapshot(folder);
    try {
      ConvertToSW(kUtf8CodePage, folder / "paper.tex");
      ADD_FAILURE() << "no error for " << Shown(input);
    } catch (const InvalidUtf8Error& error) {
      EXPECT_EQ(std::string(error.what()), InvalidAt(offset));
    }
    EXPECT_TRUE(testing::Snapshot(folder) == before) << "the folder changed for " << Shown(input);
  }
}

// UTF-8 text given as code page 866 or 1251 would become escapes of the wrong letters: it is refused
// and nothing changes. Text that is not UTF-8, or holds nothing beyond ASCII, is converted.
TEST(ConvertToSW, RefusesUtf8TextForTheOldCodePages) {
  struct Case {
    const char* name;
    std::string input;
    bool refused;
  };
  std::string russianUtf8;  // sequences across every piece of the pass, and the input's buffers
  while (russianUtf8.size() < 3 * TextInput::kBufferSize) russianUtf8 += "\xD0\x94\xD0\xB0 \xE2\x80\x94 \xD1\x91\r\n";
  const Case cases[] = {
      {"Russian in UTF-8", "\\section{\xD0\x94\xD0\xB0}\r\n", true},
      {"a long Russian text in UTF-8", russianUtf8, true},
      {"a letter of UTF-8 across the input's buffers", std::string(TextInput::kBufferSize - 1, 'a') + "\xD0\x90", true},
      {"a four-byte sequence", "\xF0\x9F\x98\x80", true},
      {"a byte-order mark and ASCII", "\xEF\xBB\xBF\\documentclass{article}", true},
      {"UTF-8 up to the end mark", "\xD0\x94\x1A\xC4\xE0", true},
      {"plain ASCII", "\\documentclass{article}\r\n", false},
      {"empty", "", false},
      {"Russian in code page 1251", "\\section{\xC4\xE0}\r\n", false},
      {"Russian in code page 866", "\\section{\x84\xA0}\r\n", false},
      {"UTF-8 and then a byte of 1251", russianUtf8 + "\xC0", false},
      {"UTF-8 cut short at the end", "\xD0\x94\xD0", false},
  };
  for (const int codePage : {866, 1251}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", code page " + std::to_string(codePage));
      TempFolder folder;
      folder.Write("paper.tex", c.input);
      folder.Write("paper.~te", "old backup");
      const auto before = testing::Snapshot(folder);
      std::string message;
      try {
        ConvertToSW(codePage, folder / "paper.tex");
      } catch (const Utf8TextError& error) {
        message = error.what();
      }
      if (c.refused) {
        EXPECT_EQ(message, "The file is UTF-8 text; convert it with code page 65001");
        EXPECT_TRUE(testing::Snapshot(folder) == before) << "the folder changed";
      } else {
        EXPECT_EQ(message, "");
        EXPECT_TRUE(folder.Read("paper.tex") == Encoded(codePage, c.input.substr(0, c.input.find('\x1A'))));
      }
    }
  }
}

// In place: the backup keeps the whole input, the part after the end mark included.
TEST(ConvertToSW, ReplacesTheFileAndKeepsTheWholeInputAsBackup) {
  const EncodeCase cases[] = {
      {1251, "", ""},
      {1251, "plain \\TeX{} only\r\n", "plain \\TeX{} only\r\n"},
      {1251, "\xC4\xE0\r\n\x1A\xC1 after the mark", "\\UNICODE{0x414}\\UNICODE{0x430}\r\n"},
      {866, "\x84\xA0 \xC4", "\\UNICODE{0x414}\\UNICODE{0x430} \\UNICODE{0x2500}"},
      {kUtf8CodePage, "\xD0\x94\xD0\xB0\r\n\x1A\xFF after the mark", "\\UNICODE{0x414}\\UNICODE{0x430}\r\n"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("paper.tex", c.input);
    ConvertToSW(c.codePage, folder / "paper.tex");
    EXPECT_EQ(folder.Read("paper.tex"), c.output) << Shown(c.input);
    EXPECT_TRUE(folder.Read("paper.~te") == c.input) << Shown(c.input);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "paper.~te"})) << Shown(c.input);
  }
}

}  // namespace
}  // namespace kirlat
