#include "escape_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "include/kirlat/convert.h"
#include "utf8_detection.h"
#include "utf8_sequences.h"

namespace kirlat {

namespace {

constexpr std::string_view kOpening = "\\UNICODE{0x";
constexpr std::size_t kLongestEscape = kOpening.size() + 6 + 1;  // six digits hold any code point

// Writes "\UNICODE{0x", the code point in capital hexadecimal digits, at least two, and "}" at
// `out`, which has room for kLongestEscape bytes; returns the end.
char* WriteEscape(char* out, std::uint32_t codePoint) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::memcpy(out, kOpening.data(), kOpening.size());
  std::size_t digits = 2;
  while (codePoint >> (4 * digits) != 0) ++digits;
  char* const closing = out + kOpening.size() + digits;
  for (char* digit = closing; digit-- > out + kOpening.size(); codePoint >>= 4) *digit = kHex[codePoint & 0xF];
  *closing = '}';
  return closing + 1;
}

// What one character becomes, padded to a fixed size so that it is copied with one fixed-size move
// whatever it is: the byte itself or an escape.
struct Escape {
  static constexpr std::size_t kRoom = 16;  // "\UNICODE{0x" and "}" around at most four digits
  char bytes[kRoom];
  std::size_t size;
};

// What a character up to 0xFFFF becomes: itself in ASCII, else its escape.
Escape EscapeFor(char16_t unit) {
  Escape escape{};
  if (unit < 0x80) {
    escape.bytes[0] = static_cast<char>(unit);
    escape.size = 1;
    return escape;
  }
  char bytes[kLongestEscape];
  escape.size = static_cast<std::size_t>(WriteEscape(bytes, unit) - bytes);
  std::memcpy(escape.bytes, bytes, escape.size);
  return escape;
}

// An escape's padded bytes as one value, which the compiler keeps in a vector register.
using EscapeBytes = char __attribute__((vector_size(Escape::kRoom)));

// What each byte becomes in one code page, made once. The sizes are apart from the padded bytes:
// an entry of 16 bytes is one aligned load, and the encoding loop looks the sizes up on their own.
class EscapeTable {
 public:
  explicit EscapeTable(const CodePage& codePage) {
    for (unsigned byte = 0; byte < 0x100; ++byte) {
      const Escape escape = EscapeFor(codePage.ToUnicode(static_cast<unsigned char>(byte)));
      std::memcpy(&bytes_[byte], escape.bytes, Escape::kRoom);
      sizes_[byte] = static_cast<std::uint8_t>(escape.size);
    }
  }
  EscapeBytes BytesOf(unsigned char byte) const { return bytes_[byte]; }
  std::size_t SizeOf(unsigned char byte) const { return sizes_[byte]; }

 private:
  alignas(64) std::array<EscapeBytes, 256> bytes_;
  std::array<std::uint8_t, 256> sizes_;
};

// Only the table of the code page in use is made.
const EscapeTable& EscapesOf(const CodePage& codePage) {
  if (&codePage == &CodePage::ForNumber(866)) {
    static const EscapeTable cp866(codePage);
    return cp866;
  }
  static const EscapeTable cp1251(codePage);
  return cp1251;
}

// Input bytes encoded at a time: their escapes, at worst, must fit in the output's buffer at once.
constexpr std::size_t kPiece = TextOutput::kMaxReserve / Escape::kRoom;

// How much of `text`, which Peek showed for kLongestUtf8Sequence bytes, to encode now: at most
// `most` bytes, such that every UTF-8 sequence that starts in them ends in `text`. Peek shows fewer
// bytes only where the text ends, and then a sequence that runs past them is cut short.
std::size_t PieceOf(std::string_view text, std::size_t most) {
  if (text.size() < kLongestUtf8Sequence) return text.size();
  return std::min(text.size() - (kLongestUtf8Sequence - 1), most);
}

// The escapes of four bytes, looked up and held until they are stored.
struct EscapeGroup {
  static constexpr std::size_t kBytes = 4;
  EscapeBytes bytes0, bytes1, bytes2, bytes3;
  std::size_t size0, size1, size2, size3;

  static EscapeGroup LookUp(const char* at, const EscapeTable& escapes) {
    const auto byte = [at](std::size_t i) { return static_cast<unsigned char>(at[i]); };
    return {escapes.BytesOf(byte(0)), escapes.BytesOf(byte(1)), escapes.BytesOf(byte(2)), escapes.BytesOf(byte(3)),
            escapes.SizeOf(byte(0)),  escapes.SizeOf(byte(1)),  escapes.SizeOf(byte(2)),  escapes.SizeOf(byte(3))};
  }
  char* Store(char* out) const {
    out = StoreOne(out, bytes0, size0);
    out = StoreOne(out, bytes1, size1);
    out = StoreOne(out, bytes2, size2);
    return StoreOne(out, bytes3, size3);
  }
  static char* StoreOne(char* out, const EscapeBytes& bytes, std::size_t size) {
    std::memcpy(out, &bytes, sizeof bytes);
    return out + size;
  }
};

// Every byte below 0x80 copied and every other one replaced by its escape, straight into the
// output's buffer. Russian text mixes the two at random, so both take the same branch-free way.
// Each store's place depends on the sizes of the escapes before it; the escapes of the next group
// are looked up before the current one is stored, so that the lookups go on while the stores wait
// for their places. Byte by byte, each lookup waited behind the store before it: the pass took 1.3
// ns a byte rather than 0.8.
void EncodePiece(std::string_view piece, TextOutput& output, const EscapeTable& escapes) {
  constexpr std::size_t kGroup = EscapeGroup::kBytes;
  char* const start = output.Reserve(piece.size() * Escape::kRoom);
  char* out = start;
  std::size_t at = 0;
  if (piece.size() >= kGroup) {
    EscapeGroup current = EscapeGroup::LookUp(piece.data(), escapes);
    for (at = kGroup; piece.size() - at >= kGroup; at += kGroup) {
      const EscapeGroup next = EscapeGroup::LookUp(piece.data() + at, escapes);
      out = current.Store(out);
      current = next;
    }
    out = current.Store(out);
  }
  for (; at < piece.size(); ++at) {
    const auto byte = static_cast<unsigned char>(piece[at]);
    out = EscapeGroup::StoreOne(out, escapes.BytesOf(byte), escapes.SizeOf(byte));
  }
  output.Commit(static_cast<std::size_t>(out - start));
}

// The escape of each code point of a two-byte UTF-8 sequence (0x80 to 0x7FF), which with ASCII
// makes up the whole of Russian text; made once, when first asked for.
class ShortSequenceEscapes {
 public:
  static constexpr std::uint32_t kEnd = 0x800;

  static const ShortSequenceEscapes& Get() {
    static const ShortSequenceEscapes escapes;
    return escapes;
  }
  const Escape& For(std::uint32_t codePoint) const { return escapes_[codePoint]; }

 private:
  ShortSequenceEscapes() {
    for (std::uint32_t codePoint = 0x80; codePoint < kEnd; ++codePoint)
      escapes_[codePoint] = EscapeFor(static_cast<char16_t>(codePoint));
  }

  std::array<Escape, kEnd> escapes_{};  // indexed by code point, from 0x80 on
};

// Encodes one- and two-byte sequences from `at` on, until any other sequence or `end`, straight to
// `out`. The byte after each one before `end` is in the text.
const char* EncodeShortSequences(const char* at, const char* end, char*& out, const ShortSequenceEscapes& escapes) {
  while (at < end) {
    const std::uint32_t lead = static_cast<unsigned char>(at[0]);
    if (lead < 0x80) {
      *out++ = static_cast<char>(lead);
      ++at;
      continue;
    }
    const std::uint32_t next = static_cast<unsigned char>(at[1]);
    if (lead - 0xC2 >= 0xE0 - 0xC2 || (next & 0xC0) != 0x80) break;  // no lead of two bytes, or cut short
    const Escape& escape = escapes.For((lead & 0x1F) << 6 | (next & 0x3F));
    std::memcpy(out, escape.bytes, Escape::kRoom);
    out += escape.size;
    at += 2;
  }
  return at;
}

// Input bytes encoded from UTF-8 at a time: what they become, never more than an escape's room for
// each byte and the longest escape after them, must fit in the output's buffer at once.
constexpr std::size_t kUtf8Piece = (TextOutput::kMaxReserve - kLongestEscape) / Escape::kRoom;

// Encodes the sequences that start in the first `piece` bytes of `text` straight into the output's
// buffer, and returns how much of `text` they take. `offset` is where `text` stands in the whole
// text, for the message of an invalid sequence; what came before it is written all the same.
std::size_t EncodeUtf8Piece(std::string_view text, std::size_t piece, TextOutput& output, std::uint64_t offset) {
  const ShortSequenceEscapes& escapes = ShortSequenceEscapes::Get();
  char* const start = output.Reserve(piece * Escape::kRoom + kLongestEscape);
  char* out = start;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  const char* const pieceEnd = at + piece;
  const char* const shortEnd = std::min(pieceEnd, end - 1);
  while ((at = EncodeShortSequences(at, shortEnd, out, escapes)) < pieceEnd) {
    const Utf8Sequence sequence = ReadUtf8Sequence({at, static_cast<std::size_t>(end - at)});
    if (sequence.length == 0) {
      output.Commit(static_cast<std::size_t>(out - start));
      throw InvalidUtf8Error(offset + static_cast<std::uint64_t>(at - text.data()));
    }
    if (sequence.codePoint < 0x80)
      *out++ = static_cast<char>(sequence.codePoint);
    else
      out = WriteEscape(out, sequence.codePoint);
    at += sequence.length;
  }
  output.Commit(static_cast<std::size_t>(out - start));
  return static_cast<std::size_t>(at - text.data());
}

}  // namespace

InvalidUtf8Error::InvalidUtf8Error(std::uint64_t offset)
    : RefusedFileError("Byte " + std::to_string(offset) + " is not valid UTF-8") {}

EncodingSummary EncodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage) {
  const EscapeTable& escapes = EscapesOf(codePage);
  Utf8Detector utf8;
  for (std::string_view text = input.Peek(kLongestUtf8Sequence); !text.empty();
       text = input.Peek(kLongestUtf8Sequence)) {
    const std::size_t size = PieceOf(text, kPiece);
    utf8.See(text, size);
    EncodePiece(text.substr(0, size), output, escapes);
    input.Skip(size);
  }
  return {utf8.FoundUtf8()};
}

void EncodeEscapesFromUtf8(TextInput& input, TextOutput& output) {
  std::uint64_t offset = 0;
  for (std::string_view text = input.Peek(kLongestUtf8Sequence); !text.empty();
       text = input.Peek(kLongestUtf8Sequence)) {
    const std::size_t used = EncodeUtf8Piece(text, PieceOf(text, kUtf8Piece), output, offset);
    input.Skip(used);
    offset += used;
  }
}

}  // namespace kirlat
