#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include <kirlat/convert.h>
#include "convert/passes/escape_decoding.h"
#include "convert/passes/escape_encoding.h"
#include "convert/passes/utf8_sequences.h"
#include "tests/convert/code_page_passes.h"
#include "tests/convert/pass_runner.h"
#include "tests/support/documents.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::Decoded;
using testing::Encoded;
using testing::RunPass;
using testing::Shown;
using testing::TempFolder;

// Texts such as the two directions meet: TeX markup, Cyrillic words, the signs and box drawing
// that get two- and four-digit escapes, line ends of every kind, near misses of an escape, and any
// byte at all, but never the end mark 0x1A nor the text "\UNICODE".
class TextGenerator {
 public:
  TextGenerator(int codePage, unsigned seed) : codePage_(codePage), random_(seed) {}

  std::string Next() {
    const unsigned sizeKind = Below(20);
    const std::size_t size = sizeKind == 0 ? Below(16) : sizeKind < 17 ? Below(2000) : sizeKind < 19 ? Below(20000)
                                                                                                      : 70000 + Below(60000);
    std::string text;
    while (text.size() < size) AppendPiece(text);
    return WithoutEscapeStart(text);
  }

 private:
  unsigned Below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
  char Byte(unsigned from, unsigned to) { return static_cast<char>(from + Below(to - from + 1)); }

  void AppendPiece(std::string& text) {
    static constexpr std::string_view kMarkup[] = {
        "\\section{", "}", "\\\\", "\\%", "% comment ", "$x^2$", "{", "\\UNICOD", "\\unicode{0x410}",
        "UNICODE{0x41}", "\\UNICODExyz", "{0x", "\\", "\\U", " ", "  ", "\t", "50\\% ", "\\end{document}",
    };
    static constexpr std::string_view kLineEnds[] = {"\r\n", "\r", "\n", "\r\r\n", "\n\r\n"};
    switch (Below(8)) {
      case 0: text += kMarkup[Below(std::size(kMarkup))]; break;
      case 1: text += kLineEnds[Below(std::size(kLineEnds))]; break;
      case 2:
        for (unsigned n = 1 + Below(10); n > 0; --n) text += Byte('a', 'z');
        break;
      case 3:
        for (unsigned n = 1 + Below(10); n > 0; --n) text += CyrillicLetter();
        break;
      case 4: text += Sign(); break;
      case 5: {
        const char b = Byte(0, 0xFF);
        text += b == '\x1A' ? '\x1B' : b;
        break;
      }
      default: text += ' ';
    }
  }

  char CyrillicLetter() {
    if (codePage_ == 1251) return Below(20) == 0 ? (Below(2) ? '\xA8' : '\xB8') : Byte(0xC0, 0xFF);
    if (Below(20) == 0) return Below(2) ? '\xF0' : '\xF1';
    return Below(3) == 0 ? Byte(0xE0, 0xEF) : Byte(0x80, 0xAF);
  }

  // The bytes whose escapes have two or four digits: «, », —, №, no-break space, box drawing...
  char Sign() {
    static constexpr char k1251[] = "\xAB\xBB\x97\x96\xB9\xA0\x85\x84\x93\x94\x98\x99\xA7\xB0\xB1\x88";
    static constexpr char k866[] = "\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
    if (codePage_ == 1251) return k1251[Below(sizeof k1251 - 1)];
    return Below(3) == 0 ? k866[Below(sizeof k866 - 1)] : Byte(0xB0, 0xDF);
  }

  // Breaks every "\UNICODE" that pieces put side by side may have formed.
  static std::string WithoutEscapeStart(std::string text) {
    for (auto at = text.find("\\UNICODE"); at != std::string::npos; at = text.find("\\UNICODE", at))
      text[at + 7] = 'e';
    return text;
  }

  int codePage_;
  std::mt19937 random_;
};

// A text of code page 1251 read as such and written as UTF-8.
std::string Utf8Of(const std::string& text1251) {
  const CodePage& codePage = CodePage::ForNumber(1251);
  std::string utf8;
  for (const char c : text1251) {
    char bytes[4];
    utf8.append(bytes, WriteUtf8(bytes, codePage.ToUnicode(static_cast<unsigned char>(c))));
  }
  return utf8;
}

// Where the first difference is, for a failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = at < 20 ? 0 : at - 20;
  return "at byte " + std::to_string(at) + ": " + Shown(a.substr(from, 60)) + " vs " + Shown(b.substr(from, 60));
}

TEST(RoundTrip, EncodingThenDecodingRestoresEveryByte) {
  for (int codePage : {866, 1251}) {
    TextGenerator texts(codePage, 4242 + codePage);
    for (int i = 0; i < 300; ++i) {
      const std::string text = texts.Next();
      ASSERT_EQ(text.find('\x1A'), std::string::npos);
      ASSERT_EQ(text.find("\\UNICODE"), std::string::npos);
      const std::string back = Decoded(codePage, Encoded(codePage, text));
      ASSERT_TRUE(back == text) << codePage << ", text " << i << " of " << text.size() << " bytes, "
                                << FirstDifference(back, text);
    }
  }
}

// UTF-8 is the third code page of the same characters: for a text whose every character is one of
// code page 1251, the SW document made from it in UTF-8 is the one made from it in 1251, and the
// UTF-8 decoded from that document is the 1251 decoded from it, written as UTF-8.
TEST(RoundTrip, Utf8GivesWhat1251GivesForTheLettersOf1251) {
  TextGenerator texts(1251, 65001);
  for (int i = 0; i < 300; ++i) {
    const std::string text = texts.Next();
    const std::string sw = Encoded(1251, text);
    const std::string fromUtf8 = Encoded(kUtf8CodePage, Utf8Of(text));
    ASSERT_TRUE(fromUtf8 == sw) << "text " << i << " of " << text.size() << " bytes, " << FirstDifference(fromUtf8, sw);
    const std::string toUtf8 = Decoded(kUtf8CodePage, sw);
    const std::string expected = Utf8Of(Decoded(1251, sw));
    ASSERT_TRUE(toUtf8 == expected) << "text " << i << " of " << text.size() << " bytes, "
                                    << FirstDifference(toUtf8, expected);
  }
}

// With merging, the limit counts characters in UTF-8 as it counts bytes in 1251, so the lines joined
// and the pieces moved are the same, and the result is the 1251 result written as UTF-8.
TEST(RoundTrip, MergingInUtf8GivesWhatMergingIn1251Gives) {
  for (unsigned seed = 0; seed < 40; ++seed) {
    const std::string sw = testing::SwDocument(2000 + 300 * seed, seed);
    TempFolder folder;
    folder.Write("1251.tex", sw);
    folder.Write("utf8.tex", sw);
    ConvertFromSW(1251, true, folder / "1251.tex");
    ConvertFromSW(kUtf8CodePage, true, folder / "utf8.tex");
    const std::string expected = Utf8Of(folder.Read("1251.tex"));
    ASSERT_TRUE(folder.Read("utf8.tex") == expected) << "seed " << seed << ", "
                                                    << FirstDifference(folder.Read("utf8.tex"), expected);
  }
}

// Every byte value but the end mark next to every other.
std::string EveryBytePair() {
  std::string text;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      if (a != 0x1A && b != 0x1A) {
        text += static_cast<char>(a);
        text += static_cast<char>(b);
      }
  return text;
}

// Every byte value next to every other, through the two converters in place.
TEST(RoundTrip, EveryBytePairInPlace) {
  const std::string text = EveryBytePair();
  for (int codePage : {866, 1251}) {
    TempFolder folder;
    folder.Write("paper.tex", text);
    ConvertToSW(codePage, folder / "paper.tex");
    ConvertFromSW(codePage, false, folder / "paper.tex");
    const std::string back = folder.Read("paper.tex");
    ASSERT_TRUE(back == text) << codePage << ", " << FirstDifference(back, text);
  }
}

// The same in place, from every pair of letters of 1251 in UTF-8: the same SW document as from 1251,
// and the same text back, merging off.
TEST(RoundTrip, EveryPairOf1251LettersInUtf8InPlace) {
  const std::string text = EveryBytePair();
  TempFolder folder;
  folder.Write("1251.tex", text);
  folder.Write("utf8.tex", Utf8Of(text));
  ConvertToSW(1251, folder / "1251.tex");
  ConvertToSW(kUtf8CodePage, folder / "utf8.tex");
  const std::string sw = folder.Read("utf8.tex");
  ASSERT_TRUE(sw == folder.Read("1251.tex")) << FirstDifference(sw, folder.Read("1251.tex"));
  ConvertFromSW(1251, false, folder / "1251.tex");
  ConvertFromSW(kUtf8CodePage, false, folder / "utf8.tex");
  const std::string back = folder.Read("utf8.tex");
  ASSERT_TRUE(back == Utf8Of(folder.Read("1251.tex"))) << FirstDifference(back, Utf8Of(folder.Read("1251.tex")));
}

}  // namespace
}  // namespace kirlat
