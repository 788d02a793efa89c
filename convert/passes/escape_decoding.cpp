#include "convert/passes/escape_decoding.h"

#include <algorithm>
#include <cassert>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "convert/passes/byte_blocks.h"
#include "convert/passes/plain_run_copying.h"
#include "convert/passes/utf8_sequences.h"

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

NumberFormatError::NumberFormatError(std::size_t line, const std::string& numberText)
    : std::runtime_error("Line " + std::to_string(line) + ": '" + Visible(numberText) + "' is not a valid integer value") {}

namespace {

constexpr std::string_view kEscapeStart = "\\UNICODE";
constexpr std::string_view kExactOpening = "\\UNICODE{0x";
constexpr std::size_t kThreeDigitLength = 15;  // the digits stand at 12 to 14, counted from 1
constexpr std::size_t kDigitsAt = 11;
constexpr std::size_t kLongestEscape = 18;  // six digits, enough for any code point

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of an exact escape with `digits` digits at the start of `text`, if it is one.
std::optional<std::uint32_t> ExactEscape(std::string_view text, std::size_t digits) {
  if (text.size() < kExactOpening.size() + digits + 1 || !text.starts_with(kExactOpening) ||
      text[kExactOpening.size() + digits] != '}')
    return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text.substr(kExactOpening.size(), digits)) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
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

// The two kinds of output, each a class with the same members, so that the pass is made once for
// each and the character written costs no call: kMaxBytes, the most bytes that one character takes;
// WriteSmall, which writes the character of a value up to 0xFFF at a position in the output's
// buffer and returns the end; Write, the same for any value that Holds; and Holds, whether the
// value of an escape is a character that the output can hold at all.

// One byte of a code page for each character, "?" where the code page lacks it.
class CodePageCharacters {
 public:
  static constexpr std::size_t kMaxBytes = 1;
  // Whether a character may become "?", which the pass then counts.
  static constexpr bool kMayLose = true;

  explicit CodePageCharacters(const CodePage& codePage) : codePage_(codePage) {}

  char* WriteSmall(char* out, char16_t value) const {
    *out = codePage_.FromUnicode(value);
    return out + 1;
  }
  // A code point beyond the 16 bits of the code page's tables is none of its characters.
  char* Write(char* out, std::uint32_t value) const {
    *out = value <= 0xFFFF ? codePage_.FromUnicode(static_cast<char16_t>(value)) : CodePage::kMissing;
    return out + 1;
  }
  static bool Holds(std::uint32_t) { return true; }

 private:
  const CodePage& codePage_;
};

// The UTF-8 form of each value of a three-digit escape, padded to four bytes.
struct SmallCharacter {
  char bytes[4];
  std::uint32_t size;
};
constexpr auto kSmallCharacters = [] {
  std::array<SmallCharacter, 0x1000> characters{};
  for (std::uint32_t value = 0; value < characters.size(); ++value) {
    SmallCharacter& character = characters[value];
    character.size = static_cast<std::uint32_t>(WriteUtf8(character.bytes, value) - character.bytes);
  }
  return characters;
}();

// The UTF-8 bytes of each character.
class Utf8Characters {
 public:
  static constexpr std::size_t kMaxBytes = 4;
  static constexpr bool kMayLose = false;

  // From a table, four bytes written whatever the length, so that no branch asks for it.
  char* WriteSmall(char* out, char16_t value) const {
    const SmallCharacter& character = kSmallCharacters[value];
    std::memcpy(out, character.bytes, sizeof character.bytes);
    return out + character.size;
  }
  char* Write(char* out, std::uint32_t value) const { return WriteUtf8(out, value); }
  static bool Holds(std::uint32_t value) { return IsUnicodeScalar(value); }
};

// The two places the pass writes to, each a class with the same members, so that the pass is made
// once for each: Room, how many bytes may be reserved at once; Reserve and Commit, as TextOutput's;
// PutChar; and Flush, which makes what was written so far reach the file.

// A file's output, which makes room by writing blocks.
class FileOutput {
 public:
  explicit FileOutput(TextOutput& output) : output_(output) {}

  static constexpr std::size_t Room() { return TextOutput::kMaxReserve; }
  char* Reserve(std::size_t count) { return output_.Reserve(count); }
  void Commit(std::size_t used) { output_.Commit(used); }
  void PutChar(char byte) { output_.PutChar(byte); }
  void Flush() { output_.Flush(); }

 private:
  TextOutput& output_;
};

// A stretch of memory of a fixed size, which the pass fills and leaves: the reader of the decoded
// text is given the bytes where it reads them, with no copy between. The room's start moves with
// each byte committed, so that a failure leaves the bytes decoded before it counted.
class MemoryOutput {
 public:
  explicit MemoryOutput(DecodingRoom& room) : room_(room) {}

  std::size_t Room() const { return static_cast<std::size_t>(room_.end - room_.at); }
  char* Reserve([[maybe_unused]] std::size_t count) {
    assert(count <= Room());
    return room_.at;
  }
  void Commit(std::size_t used) { room_.at += used; }
  void PutChar(char byte) { *room_.at++ = byte; }
  // Nothing to write: the bytes are in memory already, and the room counts them.
  static void Flush() {}

 private:
  DecodingRoom& room_;
};

constexpr std::uint32_t kEndOfTextValue = 0x1A;

// Whether the byte written for `value` is "?" standing for a character the code page lacks.
bool IsLost(char written, std::uint32_t value) { return written == CodePage::kMissing && value != '?'; }

// Counts a character that became "?", and tells the first one's line, `ahead` bytes on from the
// input's position.
void NoteLost(const TextInput& input, std::size_t ahead, std::uint32_t value, DecodingSummary& summary) {
  if (summary.lost++ == 0) summary.firstLost = LostCharacter{value, input.LineAhead(ahead)};
}

// The character of `escape`, whose value is `value`, put into the output. An escape of no character
// has no bytes to become, and one of the end-of-text mark would end the text for whoever reads it
// next: each stops the pass with a message that tells the user where it is.
template <typename Characters, typename Output>
void PutCharacter(const TextInput& input, Output& output, const Characters& characters, std::uint32_t value,
                  std::string_view escape, DecodingSummary& summary) {
  if (!characters.Holds(value)) throw NoSuchCharacterError(input.Line(), std::string(escape));
  if (value == kEndOfTextValue) throw EndOfTextEscapeError(input.Line(), std::string(escape));
  char* const out = output.Reserve(Characters::kMaxBytes);
  char* const end = characters.Write(out, value);
  if constexpr (Characters::kMayLose)
    if (IsLost(*out, value)) NoteLost(input, 0, value, summary);
  output.Commit(static_cast<std::size_t>(end - out));
}

// At a backslash: decodes the escape that starts there, or copies the backslash.
template <typename Characters, typename Output>
void DecodeAtBackslash(TextInput& input, Output& output, const Characters& characters, DecodingSummary& summary) {
  const std::string_view text = input.Peek(kLongestEscape);
  if (!text.starts_with(kEscapeStart)) {
    output.PutChar('\\');
    input.Skip(1);
    return;
  }
  for (std::size_t digits : {2, 4, 5, 6}) {
    if (const auto value = ExactEscape(text, digits)) {
      const std::size_t length = kExactOpening.size() + digits + 1;
      PutCharacter(input, output, characters, *value, text.substr(0, length), summary);
      input.Skip(length);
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
    throw NumberFormatError(input.Line(), "$" + std::string(digits));
  }
  PutCharacter(input, output, characters, value, text.substr(0, kThreeDigitLength), summary);
  input.Skip(kThreeDigitLength);
  ++summary.escapes;
}

// The value of each byte as a hexadecimal digit, or kNotHex. A number made of several digits has
// kNotHex set where any of them was no digit: it stands above the bits of two digits.
constexpr unsigned kNotHex = 0x100;
constexpr std::array<std::uint16_t, 256> kHexDigits = [] {
  std::array<std::uint16_t, 256> digits{};
  for (unsigned c = 0; c < 256; ++c) {
    const int digit = HexValue(static_cast<char>(c));
    digits[c] = static_cast<std::uint16_t>(digit < 0 ? kNotHex : static_cast<unsigned>(digit));
  }
  return digits;
}();

unsigned HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }
// The two digits at `at` as a number.
unsigned HexPair(const char* at) {
  const unsigned high = HexDigit(at[0]), low = HexDigit(at[1]);
  return (high << 4 | low) | ((high | low) & kNotHex);
}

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

// "\UNICODE{0x" as a block's pattern, which every exact form starts with.
constexpr BlockPattern kExactOpeningPattern{{'\\', 'U', 'N', 'I', 'C', 'O', 'D', 'E', '{', '0', 'x'}, 0x7FF};

// The value of each byte as the first, second and third of three hexadecimal digits, shifted to its
// place in their number, or kNotThreeDigits: the number is then three lookups ORed together, and
// kNotThreeDigits is set in it where any of them is no digit. Put together from single digits, it
// cost the decoding loop twice the instructions.
constexpr unsigned kNotThreeDigits = 0x8000;
constexpr auto kPlacedDigits = [] {
  std::array<std::array<std::uint16_t, 256>, 3> placed{};
  for (unsigned place = 0; place < placed.size(); ++place)
    for (unsigned c = 0; c < 256; ++c) {
      const int digit = HexValue(static_cast<char>(c));
      placed[place][c] =
          static_cast<std::uint16_t>(digit < 0 ? kNotThreeDigits : static_cast<unsigned>(digit) << (4 * (2 - place)));
    }
  return placed;
}();

// The three digits at `at` as a number, kNotThreeDigits set in it where any of them is no digit.
[[gnu::always_inline]] inline unsigned ThreeDigits(const char* at) {
  const auto placed = [at](std::size_t place) { return kPlacedDigits[place][static_cast<unsigned char>(at[place])]; };
  return placed(0) | placed(1) | placed(2);
}

// The value of the escape at `at` if it is exactly "\UNICODE{0x", three digits and "}", the form of
// nearly every escape in an SW document, and not the end-of-text mark, which DecodeAtBackslash
// refuses; -1 otherwise. Such an escape is never one of the other
// exact forms (its 14th character is a digit, its 15th a brace), so its value is the one
// DecodeAtBackslash would find. `at` has at least kThreeDigitLength bytes. The pass is made once for
// each kind of output, and the compiler would then call this instead of inlining it: a call for
// each escape costs the pass a twentieth of its time.
[[gnu::always_inline]] inline int ExactThreeDigitValue(const char* at) {
  if (EightBytes(at) != kEscapeHead || (EightBytes(at + 7) & kEscapeTailMask) != kEscapeTail) return -1;
  const unsigned value = ThreeDigits(at + kDigitsAt);
  return (value & kNotThreeDigits) != 0 || value == kEndOfTextValue ? -1 : static_cast<int>(value);
}

// Where a run of the pass stands: what it has read and written, the escapes decoded, and whether
// it copied a plain byte above 0x7F. Kept in registers while the run goes: the members of a summary,
// which the writes through `out` could change, would be stored and loaded again for each escape.
struct RunPosition {
  const char* at;
  char* out;
  std::size_t escapes = 0;
  unsigned high = 0;  // not 0 once a plain byte above 0x7F is copied
  std::size_t lost = 0;
  const char* firstLostAt = nullptr;  // the escape of the first character that became "?"
  std::uint32_t firstLostValue = 0;

  // After a character of the escape at `at` was written as the byte before `out`.
  template <typename Characters>
  [[gnu::always_inline]] void Written(const char* escape, std::uint32_t value) {
    if constexpr (Characters::kMayLose)
      if (IsLost(out[-1], value)) [[unlikely]] {
        if (lost++ == 0) {
          firstLostAt = escape;
          firstLostValue = value;
        }
      }
  }
};

// The exact forms of two and four digits, which our encoder writes for «, —, № and the like, at
// `run.at`, where the block holds them whole and DecodeAtBackslash would find them first; false
// where the escape there is of another form, or of no character that the output holds.
template <typename Block, typename Characters>
[[gnu::always_inline]] inline bool DecodeShortForm(const Block& block, RunPosition& run, const Characters& characters) {
  const char* const at = run.at;
  if (!block.Matches(kExactOpeningPattern)) return false;
  const unsigned high = HexPair(at + kDigitsAt), low = HexPair(at + kDigitsAt + 2);
  std::uint32_t value;
  std::size_t length;
  if (at[kDigitsAt + 2] == '}' && (high & kNotHex) == 0) {
    value = high;
    length = kDigitsAt + 3;
  } else if (at[kDigitsAt + 4] == '}' && ((high | low) & kNotHex) == 0) {
    value = high << 8 | low;
    length = kDigitsAt + 5;
    if (!characters.Holds(value)) return false;
  } else {
    return false;
  }
  if (value == kEndOfTextValue) return false;
  run.out = characters.Write(run.out, value);
  run.template Written<Characters>(at, value);
  run.at += length;
  ++run.escapes;
  return true;
}

// Where a run's blocks stop: at a plain run longer than a block, at a backslash that needs a closer
// look, or near the end of the piece.
enum class BlocksStop { kLongRun, kCloserLook, kPieceEnd };

// The run a block at a time while the piece holds a whole block from `at` on, so that no byte
// needs its bound checked: each round decodes an exact escape of three digits (or of two or four),
// or copies the block and keeps the plain bytes up to its first backslash, a backslash that starts
// a command (no escape) being plain too. The length of a run between escapes thus costs no branch,
// and the one branch that the text decides is whether "\UNICODE" starts the block. It goes the other
// way at the end of every word, where the processor has guessed wrong, so it is taken on those eight
// bytes alone, as soon as they are read: the digits are looked up only past it (a tenth of the
// pass, against the digits and the whole pattern tested first). A long run is left to the caller,
// so that no call in this loop pushes its values out of the registers.
template <typename Block, typename Characters>
[[gnu::always_inline]] inline BlocksStop DecodeBlocks(RunPosition& run, const char* pieceEnd,
                                                      const Characters& characters) {
  while (static_cast<std::size_t>(pieceEnd - run.at) >= Block::kSize) {
    const Block block = Block::Load(run.at);
    if (EightBytes(run.at) == kEscapeHead) {
      if (const int value = ExactThreeDigitValue(run.at); value >= 0) {
        run.out = characters.WriteSmall(run.out, static_cast<char16_t>(value));
        run.template Written<Characters>(run.at, static_cast<std::uint32_t>(value));
        run.at += kThreeDigitLength;
        ++run.escapes;
        continue;
      }
      if (DecodeShortForm(block, run, characters)) continue;
      return BlocksStop::kCloserLook;
    }
    // The whole block is stored, even past a backslash: the output has room for the piece, and what
    // follows the run is written over it. No escape starts the block, so a backslash there starts a
    // command and is plain.
    block.Store(run.out);
    const unsigned stops = block.Equal('\\') & ~1u;
    const std::size_t plain = static_cast<std::size_t>(std::countr_zero(stops | 1u << Block::kSize));
    run.high |= block.High() & ((1u << plain) - 1);
    run.at += plain;
    run.out += plain;
    if (plain == Block::kSize) return BlocksStop::kLongRun;
  }
  return BlocksStop::kPieceEnd;
}

// Plain runs up to this long are copied byte by byte: a search in blocks costs more for them.
constexpr std::size_t kShortRun = 4;

// The rest of the run, near the end of the piece, a byte at a time: escapes that start before
// `escapesEnd`, and so have all their bytes in the text, are decoded though they end past the piece.
template <typename Characters>
[[gnu::always_inline]] inline void DecodeBytes(RunPosition& run, const char* pieceEnd, const char* escapesEnd,
                                               const Characters& characters) {
  while (run.at < pieceEnd) {
    if (*run.at != '\\') {
      const char* const shortEnd = std::min(run.at + kShortRun, pieceEnd);
      do {
        run.high |= static_cast<unsigned char>(*run.at) & 0x80u;
        *run.out++ = *run.at++;
      } while (run.at < shortEnd && *run.at != '\\');
      continue;
    }
    if (run.at >= escapesEnd) return;
    const int value = ExactThreeDigitValue(run.at);
    if (value < 0) return;
    run.out = characters.WriteSmall(run.out, static_cast<char16_t>(value));
    run.template Written<Characters>(run.at, static_cast<std::uint32_t>(value));
    run.at += kThreeDigitLength;
    ++run.escapes;
  }
}

// Copies plain text and decodes exact three-digit escapes, straight into the output's buffer, until
// a backslash that needs a closer look, or that stands too near the end of `text` to be judged, or
// the end of the room that the output gives at once; returns how much of `text` it used.
// `characters` is a copy of its own, which the writes through `out` cannot change, so that what it
// refers to is not loaded again after each byte.
template <typename Block, typename Characters, typename Output>
std::size_t DecodeCommonRunIn(const TextInput& input, std::string_view text, Output& output,
                              const Characters characters, DecodingSummary& summary) {
  // No round writes more than it reads, but the last one may write a whole character: a piece and
  // that character must fit in the room that the output gives at once, more than a character.
  const std::size_t piece = std::min(text.size(), output.Room() - Characters::kMaxBytes);
  char* const outputStart = output.Reserve(piece + Characters::kMaxBytes);
  const char* const begin = text.data();
  const char* const pieceEnd = begin + piece;
  // A backslash from here on is too near the end of `text` for an escape to be judged.
  const char* const escapesEnd = begin + std::max(text.size(), kThreeDigitLength - 1) - (kThreeDigitLength - 1);
  RunPosition run{begin, outputStart};
  BlocksStop stop;
  while ((stop = DecodeBlocks<Block>(run, pieceEnd, characters)) == BlocksStop::kLongRun) {
    unsigned char seen = 0;  // a preamble's run, say, goes on in larger blocks
    const std::size_t copied = CopyUpToBackslash(run.at, pieceEnd, run.out, seen);
    run.high |= seen & 0x80u;
    run.at += copied;
    run.out += copied;
  }
  if (stop == BlocksStop::kPieceEnd) DecodeBytes(run, pieceEnd, escapesEnd, characters);
  summary.escapes += run.escapes;
  summary.plainHighBytes |= run.high != 0;
  if (run.lost != 0) {
    NoteLost(input, static_cast<std::size_t>(run.firstLostAt - begin), run.firstLostValue, summary);
    summary.lost += run.lost - 1;
  }
  output.Commit(static_cast<std::size_t>(run.out - outputStart));
  return static_cast<std::size_t>(run.at - begin);
}

template <typename Characters, typename Output>
std::size_t DecodeCommonRun(const TextInput& input, std::string_view text, Output& output,
                            const Characters& characters, DecodingSummary& summary) {
#if defined(__x86_64__)
  if (!portableBlocks) return DecodeCommonRunIn<Sse2Block>(input, text, output, characters, summary);
#endif
  return DecodeCommonRunIn<PortableBlock>(input, text, output, characters, summary);
}

// Decodes while the output has room for more than a character; false once the input has ended.
// The room of a file's output never runs out, and its pass ends with the input.
template <typename Characters, typename Output>
bool DecodeWhileThereIsRoom(TextInput& input, Output& output, const Characters& characters, DecodingSummary& summary) {
  while (output.Room() > Characters::kMaxBytes) {
    const std::string_view text = input.Peek();
    if (text.empty()) return false;
    input.Skip(DecodeCommonRun(input, text, output, characters, summary));
    if (output.Room() >= Characters::kMaxBytes && input.Peek().starts_with('\\'))
      DecodeAtBackslash(input, output, characters, summary);
  }
  return true;
}

template <typename Characters>
DecodingSummary Decode(TextInput& input, TextOutput& output, const Characters& characters) {
  DecodingSummary summary;
  FileOutput file(output);
  DecodeWhileThereIsRoom(input, file, characters, summary);
  return summary;
}

template <typename Characters>
std::size_t DecodeInto(TextInput& input, DecodingRoom& room, const Characters& characters, DecodingSummary& summary) {
  assert(room.end - room.at > static_cast<std::ptrdiff_t>(Characters::kMaxBytes));
  char* const start = room.at;
  MemoryOutput memory(room);
  DecodeWhileThereIsRoom(input, memory, characters, summary);
  return static_cast<std::size_t>(room.at - start);
}

}  // namespace

NoSuchCharacterError::NoSuchCharacterError(std::size_t line, const std::string& escape)
    : RefusedFileError("Line " + std::to_string(line) + ": " + escape + " names no character") {}

EndOfTextEscapeError::EndOfTextEscapeError(std::size_t line, const std::string& escape)
    : RefusedFileError("Line " + std::to_string(line) + ": " + escape +
                       " is the end-of-text mark (0x1A), which would cut the text short there") {}

// The lines are counted for the messages that name one: the first character lost, a refused escape.
DecodingSummary DecodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage) {
  input.CountLines();
  return Decode(input, output, CodePageCharacters(codePage));
}

std::size_t DecodeEscapesInto(TextInput& input, DecodingRoom& room, const CodePage& codePage,
                              DecodingSummary& summary) {
  input.CountLines();
  return DecodeInto(input, room, CodePageCharacters(codePage), summary);
}

std::size_t DecodeEscapesToUtf8Into(TextInput& input, DecodingRoom& room, DecodingSummary& summary) {
  input.CountLines();
  return DecodeInto(input, room, Utf8Characters(), summary);
}

DecodingSummary DecodeEscapesToUtf8(TextInput& input, TextOutput& output) {
  input.CountLines();
  return Decode(input, output, Utf8Characters());
}

}  // namespace kirlat
