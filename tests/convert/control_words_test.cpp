#include "convert/passes/control_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/convert/tex_reading.h"
#include "tests/support/shown_bytes.h"

namespace kirlat {
namespace {

using testing::Shown;
using testing::TexReader;

// The letters of the merge are those that the model of TeX takes for letters, from the charts, in
// the blocks both know; signs among letters are not letters.
TEST(ControlWords, UnicodeLettersAreThoseOfCategoryL) {
  for (std::uint32_t c = 0; c < 0x530; ++c) {
    if (c >= 0x250 && c < 0x370) continue;
    EXPECT_EQ(IsUnicodeLetter(c), TexReader::IsUnicodeLetter(c)) << std::hex << c;
  }
  const struct {
    std::uint32_t codePoint;
    bool letter;
  } cases[] = {
      {0x00D7, false}, {0x00F7, false}, {0x0482, false}, {0x0375, false}, {0x037E, false}, {0x0387, false},
      {0x02B0, true},  {0x0300, false}, {0x0345, false}, {0x1E00, true},  {0x1EFF, true},  {0x1F16, false},
      {0x1FBD, false}, {0x1FBE, true},  {0x1FFC, true},  {0x1FFD, false}, {0x2014, false}, {0x2116, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUnicodeLetter(c.codePoint), c.letter) << std::hex << c.codePoint;
}

TEST(ControlWords, AJoinAtASignAfterAControlWord) {
  constexpr auto kBytes = MergeCounting::kBytes, kUtf8 = MergeCounting::kUtf8Characters;
  const std::string be = "\xD0\xB1", a = "\xD0\xB0", alpha = "\xCE\xB1", times = "\xC3\x97", cyrillicThousands = "\xD2\x82";
  const struct {
    std::string before, after;
    MergeCounting counting;
    SignJoin join;
  } cases[] = {
      {"\\foo", "bar", kBytes, SignJoin::kWithBlank},
      {"x \\foo", "b", kUtf8, SignJoin::kWithBlank},
      {"\\foo", "{bar}", kBytes, SignJoin::kAsItStands},
      {"\\foo", "1", kUtf8, SignJoin::kAsItStands},
      {"\\\\foo", "bar", kBytes, SignJoin::kAsItStands},
      {"\\\\\\foo", "bar", kBytes, SignJoin::kWithBlank},
      {"\\", "bar", kBytes, SignJoin::kAsItStands},
      {"\\,", "bar", kBytes, SignJoin::kAsItStands},
      {"foo", "bar", kBytes, SignJoin::kAsItStands},
      {"\\foo1", "bar", kBytes, SignJoin::kAsItStands},
      // In 1251 a Cyrillic byte is no letter to pdflatex, after the name or in it.
      {"\\noindent", "\xC0\xE1", kBytes, SignJoin::kAsItStands},
      {"\\foo\xE1", "\xE0p", kBytes, SignJoin::kAsItStands},
      // In UTF-8 LuaLaTeX reads Cyrillic and Greek letters as letters.
      {"\\noindent", a, kUtf8, SignJoin::kWithBlank},
      {"\\noindent", alpha, kUtf8, SignJoin::kWithBlank},
      {"\\foo" + be, a, kUtf8, SignJoin::kApart},
      {"\\foo" + be, "bar", kUtf8, SignJoin::kApart},
      {"\\" + be, a, kUtf8, SignJoin::kApart},
      {"\\foo" + be, "1", kUtf8, SignJoin::kAsItStands},
      {"\\foo", times, kUtf8, SignJoin::kAsItStands},
      {"\\foo", cyrillicThousands, kUtf8, SignJoin::kAsItStands},
      {"\\foo" + times, a, kUtf8, SignJoin::kAsItStands},
      // A character cut short is no letter.
      {"\\foo\xD0", a, kUtf8, SignJoin::kAsItStands},
      {"\\foo", "\xD0", kUtf8, SignJoin::kAsItStands},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JoinAtSign(c.before, c.after, c.counting), c.join)
        << Shown(c.before) << " + " << Shown(c.after) << (c.counting == kBytes ? " in bytes" : " in UTF-8");
}

}  // namespace
}  // namespace kirlat
