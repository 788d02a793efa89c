#include "convert/passes/control_words.h"

#include <algorithm>
#include <array>

#include "convert/passes/utf8_sequences.h"

namespace kirlat {

namespace {

struct Range {
  std::uint32_t first, last;
};

// The code points of general category L in U+0000 to U+052F and U+1E00 to U+1FFF, as Unicode 14
// has them: Latin with its supplements, extensions and IPA, Greek with Greek Extended, and Cyrillic
// with its supplement. Signs among them, such as U+00D7, U+0482 and U+0375, are not letters.
constexpr std::array<Range, 42> kLetters{{
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00C0, 0x00D6},
    {0x00D8, 0x00F6}, {0x00F8, 0x02C1}, {0x02C6, 0x02D1}, {0x02E0, 0x02E4}, {0x02EC, 0x02EC}, {0x02EE, 0x02EE},
    {0x0370, 0x0374}, {0x0376, 0x0377}, {0x037A, 0x037D}, {0x037F, 0x037F}, {0x0386, 0x0386}, {0x0388, 0x038A},
    {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03F5}, {0x03F7, 0x0481}, {0x048A, 0x052F}, {0x1E00, 0x1F15},
    {0x1F18, 0x1F1D}, {0x1F20, 0x1F45}, {0x1F48, 0x1F4D}, {0x1F50, 0x1F57}, {0x1F59, 0x1F59}, {0x1F5B, 0x1F5B},
    {0x1F5D, 0x1F5D}, {0x1F5F, 0x1F7D}, {0x1F80, 0x1FB4}, {0x1FB6, 0x1FBC}, {0x1FBE, 0x1FBE}, {0x1FC2, 0x1FC4},
    {0x1FC6, 0x1FCC}, {0x1FD0, 0x1FD3}, {0x1FD6, 0x1FDB}, {0x1FE0, 0x1FEC}, {0x1FF2, 0x1FF4}, {0x1FF6, 0x1FFC},
}};

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Whether the text ends in a control word: letters, right after a backslash that ends an odd run
// of them, for "\\" is a control symbol. `letterBefore` tells the length in bytes of the letter
// that ends a text, 0 where none does.
template <typename LetterBefore>
bool EndsInControlWordOf(std::string_view text, LetterBefore letterBefore) {
  std::size_t start = text.size();
  for (std::size_t length; start > 0 && (length = letterBefore(text.substr(0, start))) > 0;) start -= length;
  if (start == text.size()) return false;
  std::size_t backslashes = 0;
  while (backslashes < start && text[start - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

std::size_t AsciiLetterBefore(std::string_view text) { return IsAsciiLetter(text.back()) ? 1 : 0; }

// The UTF-8 character that ends the text, where it is whole and a letter.
std::size_t UnicodeLetterBefore(std::string_view text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < kLongestUtf8Sequence && IsContinuation(text[start])) --start;
  const Utf8Sequence sequence = ReadUtf8Sequence(text.substr(start));
  return sequence.length == text.size() - start && IsUnicodeLetter(sequence.codePoint) ? sequence.length : 0;
}

bool StartsWithUnicodeLetter(std::string_view text) {
  const Utf8Sequence sequence = ReadUtf8Sequence(text.substr(0, std::min(text.size(), kLongestUtf8Sequence)));
  return sequence.length > 0 && IsUnicodeLetter(sequence.codePoint);
}

}  // namespace

bool IsUnicodeLetter(std::uint32_t codePoint) {
  const auto after = std::upper_bound(kLetters.begin(), kLetters.end(), codePoint,
                                      [](std::uint32_t point, const Range& range) { return point < range.first; });
  return after != kLetters.begin() && codePoint <= after[-1].last;
}

bool EndsInControlWord(std::string_view text, MergeCounting counting) {
  return counting == MergeCounting::kBytes ? EndsInControlWordOf(text, AsciiLetterBefore)
                                           : EndsInControlWordOf(text, UnicodeLetterBefore);
}

SignJoin JoinAfterLetters(std::string_view before, std::string_view after, MergeCounting counting) {
  const bool inPdflatex = EndsInControlWordOf(before, AsciiLetterBefore);
  if (counting == MergeCounting::kBytes)
    return inPdflatex && IsAsciiLetter(after.front()) ? SignJoin::kWithBlank : SignJoin::kAsItStands;
  if (!EndsInControlWordOf(before, UnicodeLetterBefore) || !StartsWithUnicodeLetter(after))
    return SignJoin::kAsItStands;
  return inPdflatex ? SignJoin::kWithBlank : SignJoin::kApart;
}

}  // namespace kirlat
