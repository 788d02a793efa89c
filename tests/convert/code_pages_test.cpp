/*
 * Checks both code page tables against the system's converter, wrapped by IconvReference. The
 * upper half is compared byte by byte in both directions, then every UTF-16 unit is tried, so a
 * mapping that should not exist shows too. Byte 0x98 of 1251 is the one exception: the reference
 * has no answer for it, which a test of its own confirms, and the other tests supply the value by
 * hand.
 */
#include "convert/passes/code_pages.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/convert/iconv_reference.h"

namespace kirlat {
namespace {

using testing::IconvReference;

struct CodePageCase {
  int number;
  const char* iconvName;
};

constexpr CodePageCase kCodePages[] = {{866, "IBM866"}, {1251, "CP1251"}};

// 0x98 of code page 1251, which the published table leaves undefined, stands for U+0098 both ways.
constexpr unsigned char kUndefined1251 = 0x98;

TEST(CodePages, UpperHalfAgreesWithTheSystemConverterBothWays) {
  for (const auto& cp : kCodePages) {
    const CodePage& table = CodePage::ForNumber(cp.number);
    const IconvReference reference(cp.iconvName);
    // The counter is wider than a byte: an unsigned char would wrap from 0xFF to 0 and never end
    // the loop.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
      const auto b = static_cast<unsigned char>(byte);
      // The exception is tested first, because value() throws on the reference's empty answer for
      // 0x98.
      const char16_t unit = cp.number == 1251 && b == kUndefined1251 ? char16_t{0x98} : reference.ToUnicode(b).value();
      EXPECT_EQ(table.ToUnicode(b), unit) << cp.number << " byte " << std::hex << byte;
      EXPECT_EQ(static_cast<unsigned char>(table.FromUnicode(unit)), b) << cp.number << " byte " << std::hex << byte;
    }
  }
}

TEST(CodePages, UndefinedByteOf1251IsUndefinedForTheSystemToo) {
  const IconvReference reference("CP1251");
  EXPECT_FALSE(reference.ToUnicode(kUndefined1251).has_value());
  EXPECT_FALSE(reference.FromUnicode(0x98).has_value());
}

// Every UTF-16 unit: the code page's byte where it has the character, "?" everywhere else, with
// no similar-looking substitutes.
TEST(CodePages, EveryOtherCharacterGivesAQuestionMark) {
  for (const auto& cp : kCodePages) {
    const CodePage& table = CodePage::ForNumber(cp.number);
    const IconvReference reference(cp.iconvName);
    int held = 0;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
      const auto unit = static_cast<char16_t>(u);
      std::optional<unsigned char> expected = reference.FromUnicode(unit);
      if (cp.number == 1251 && u == 0x98) expected = kUndefined1251;
      // Counted from the reference's answer, not from the byte: U+003F is a real "?" and counts,
      // while a fallback "?" does not.
      if (expected) ++held;
      ASSERT_EQ(static_cast<unsigned char>(table.FromUnicode(unit)), expected.value_or('?'))
          << cp.number << " U+" << std::hex << u;
    }
    // One unit for each byte value; in 1251 that is 255 from the reference plus 0x98.
    EXPECT_EQ(held, 256) << cp.number;
  }
}

TEST(CodePages, LowerHalfIsAsciiInBoth) {
  for (const auto& cp : kCodePages) {
    const CodePage& table = CodePage::ForNumber(cp.number);
    for (unsigned byte = 0; byte < 0x80; ++byte) {
      EXPECT_EQ(table.ToUnicode(static_cast<unsigned char>(byte)), byte) << cp.number;
      EXPECT_EQ(static_cast<unsigned char>(table.FromUnicode(static_cast<char16_t>(byte))), byte) << cp.number;
    }
  }
}

TEST(CodePages, OnlyTheTwoCyrillicCodePages) {
  for (int number : {0, 437, 855, 1250, 1252, -866})
    EXPECT_THROW(CodePage::ForNumber(number), std::invalid_argument) << number;
}

}  // namespace
}  // namespace kirlat
