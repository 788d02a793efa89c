#include "escape_decoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace kirlat {

namespace {

// The message travels as a C string, which a zero byte among the digits would cut short, leaving the
// user "'$" alone; such a byte is shown as "\0".
std::string Visible(const std::string& numberText) {
  std::string shown;
  for (char c : numberText) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return shown;
}

}  // namespace

NumberFormatError::NumberFormatError(const std::string& numberText)
    : std::runtime_error("'" + Visible(numberText) + "' is not a valid integer value") {}

namespace {

constexpr std::string_view kEscapeStart = "\\UNICODE";
constexpr std::string_view kExactOpening = "\\UNICODE{0x";
constexpr std::size_t kThreeDigitLength = 15;  // the digits stand at 12 to 14, counted from 1
constexpr std::size_t kDigitsAt = 11;
constexpr std::size_t kLongestEscape = 16;

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of an exact escape with `digits` digits at the start of `text`, if it is one.
std::optional<char16_t> ExactEscape(std::string_view text, std::size_t digits) {
  if (text.size() < kExactOpening.size() + digits + 1 || !text.starts_with(kExactOpening) ||
      text[kExactOpening.size() + digits] != '}')
    return std::nullopt;
  unsigned value = 0;
  for (char c : text.substr(kExactOpening.size(), digits)) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<char16_t>(value);
}

// The three digit characters as a hexadecimal number: they run to the first zero byte, and there
// must be at least one.
char16_t ThreeDigitValue(std::string_view digits) {
  unsigned value = 0;
  std::size_t count = 0;
  for (char c : digits) {
    if (c == '\0') break;
    const int digit = HexValue(c);
    if (digit < 0) return static_cast<char16_t>(0xFFFF);
    value = value * 16 + static_cast<unsigned>(digit);
    ++count;
  }
  return count == 0 ? static_cast<char16_t>(0xFFFF) : static_cast<char16_t>(value);
}

// At a backslash: decodes the escape that starts there, or copies the backslash.
void DecodeAtBackslash(TextInput& input, TextOutput& output, const CodePage& codePage, DecodingSummary& summary) {
  const std::string_view text = input.Peek(kLongestEscape);
  if (!text.starts_with(kEscapeStart)) {
    output.PutChar('\\');
    input.Skip(1);
    return;
  }
  for (std::size_t digits : {2, 4}) {
    if (const auto unit = ExactEscape(text, digits)) {
      output.PutChar(codePage.FromUnicode(*unit));
      input.Skip(kExactOpening.size() + digits + 1);
      ++summary.escapes;
      return;
    }
  }
  if (text.size() < kThreeDigitLength) {  // the text ends inside the escape
    output.PutChar('\\');
    input.Skip(1);
    return;
  }
  const std::string_view digits = text.substr(kDigitsAt, 3);
  const char16_t value = ThreeDigitValue(digits);
  if (value > 0xFFF) {
    output.Flush();  // the working file keeps everything before the escape that failed
    throw NumberFormatError("$" + std::string(digits));
  }
  output.PutChar(codePage.FromUnicode(value));
  input.Skip(kThreeDigitLength);
  ++summary.escapes;
}

// The value of each byte as a hexadecimal digit, or -1.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
  std::array<std::int8_t, 256> digits{};
  for (unsigned c = 0; c < 256; ++c) digits[c] = static_cast<std::int8_t>(HexValue(static_cast<char>(c)));
  return digits;
}();

// Eight bytes of text as one number, in the machine's own order, so that bytes compare in a whole.
std::uint64_t EightBytes(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}
constexpr std::uint64_t EightBytes(std::array<char, 8> text) { return std::bit_cast<std::uint64_t>(text); }

// "\UNICODE", and the eight characters from its "E" on with the three digits masked out.
constexpr std::uint64_t kEscapeHead = EightBytes({'\\', 'U', 'N', 'I', 'C', 'O', 'D', 'E'});
constexpr std::uint64_t kEscapeTail = EightBytes({'E', '{', '0', 'x', 0, 0, 0, '}'});
constexpr std::uint64_t kEscapeTailMask = EightBytes({-1, -1, -1, -1, 0, 0, 0, -1});

// The value of the escape at `at` if it is exactly "\UNICODE{0x", three digits and "}", the form of
// nearly every escape in an SW document; -1 otherwise. Such an escape is never one of the exact
// two- or four-digit forms (its 14th character is a digit, its 15th a brace), so its value is the
// one DecodeAtBackslash would find. `at` has at least kThreeDigitLength bytes.
int ExactThreeDigitValue(const char* at) {
  if (EightBytes(at) != kEscapeHead || (EightBytes(at + 7) & kEscapeTailMask) != kEscapeTail) return -1;
  const auto digit = [&](std::size_t i) { return kHexDigits[static_cast<unsigned char>(at[kDigitsAt + i])]; };
  const int high = digit(0), middle = digit(1), low = digit(2);
  if ((high | middle | low) < 0) return -1;
  return high << 8 | middle << 4 | low;
}

// Input bytes decoded at a time: the output, never longer than the input, must fit in its buffer.
constexpr std::size_t kPiece = TextOutput::kMaxReserve;

// Copies plain text and decodes exact three-digit escapes, straight into the output's buffer, until
// a backslash that needs a closer look, or that stands too near the end of `text` to be judged, or
// the end of a piece; returns how much of `text` it used. Plain text between escapes is a blank or
// two, so it is copied byte by byte.
std::size_t DecodeCommonRun(std::string_view text, TextOutput& output, const CodePage& codePage,
                            DecodingSummary& summary) {
  const std::size_t piece = std::min(text.size(), kPiece);
  char* const outputStart = output.Reserve(piece);
  char* out = outputStart;
  const char* const begin = text.data();
  const char* const pieceEnd = begin + piece;
  // A backslash from here on is too near the end of `text` for an escape to be judged.
  const char* const escapesEnd = begin + std::max(text.size(), kThreeDigitLength - 1) - (kThreeDigitLength - 1);
  const char* at = begin;
  unsigned char plainBits = 0;  // a high bit here is a byte above 0x7F outside an escape
  while (at < pieceEnd) {  // each round writes one byte: at most `piece` of them
    if (*at != '\\') {
      plainBits |= static_cast<unsigned char>(*at);
      *out++ = *at++;
      continue;
    }
    if (at >= escapesEnd) break;
    const int value = ExactThreeDigitValue(at);
    if (value < 0) break;
    *out++ = codePage.FromUnicode(static_cast<char16_t>(value));
    at += kThreeDigitLength;
    ++summary.escapes;
  }
  summary.plainHighBytes |= (plainBits & 0x80) != 0;
  output.Commit(static_cast<std::size_t>(out - outputStart));
  return static_cast<std::size_t>(at - begin);
}

}  // namespace

DecodingSummary DecodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage) {
  DecodingSummary summary;
  for (std::string_view text = input.Peek(); !text.empty(); text = input.Peek()) {
    input.Skip(DecodeCommonRun(text, output, codePage, summary));
    if (input.Peek().starts_with('\\')) DecodeAtBackslash(input, output, codePage, summary);
  }
  return summary;
}

}  // namespace kirlat
