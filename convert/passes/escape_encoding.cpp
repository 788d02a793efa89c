#include "convert/passes/escape_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include <kirlat/convert.h>
#include "convert/passes/short_sequence_reading.h"
#include "convert/passes/utf8_detection.h"
#include "convert/passes/utf8_sequences.h"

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

// What one character becomes: the byte itself or an escape, padded to a fixed size so that it is
// copied with one fixed-size move whatever it is. The compiler keeps the bytes in a vector register.
constexpr std::size_t kEscapeRoom = 16;  // "\UNICODE{0x" and "}" around at most four digits
using EscapeBytes = char __attribute__((vector_size(kEscapeRoom)));

// What each of kCount characters becomes, for the characters up to 0xFFFF that `codePointOf` gives
// each index, made for all of them at once or a range at a time. The sizes are apart from the padded
// bytes: an entry of 16 bytes is one aligned load, and the encoding loop looks the sizes up on their
// own.
template <std::size_t kCount>
class EscapeTable {
 public:
  // Nothing made: in static storage, memory that no range is made in is never touched.
  EscapeTable() = default;
  template <typename CodePointOf>
  explicit EscapeTable(CodePointOf codePointOf) {
    Make(0, kCount, codePointOf);
  }
  template <typename CodePointOf>
  void Make(std::size_t from, std::size_t to, CodePointOf codePointOf) {
    for (std::size_t index = from; index < to; ++index) {
      const char16_t unit = codePointOf(index);
      char bytes[kLongestEscape] = {};
      std::size_t size = 1;
      if (unit < 0x80)
        bytes[0] = static_cast<char>(unit);
      else
        size = static_cast<std::size_t>(WriteEscape(bytes, unit) - bytes);
      std::memcpy(&bytes_[index], bytes, kEscapeRoom);
      sizes_[index] = static_cast<std::uint8_t>(size);
    }
  }
  EscapeBytes BytesOf(std::size_t index) const { return bytes_[index]; }
  std::size_t SizeOf(std::size_t index) const { return sizes_[index]; }

 private:
  alignas(64) std::array<EscapeBytes, kCount> bytes_;
  std::array<std::uint8_t, kCount> sizes_;
};

// What each byte of a code page becomes.
using ByteEscapes = EscapeTable<256>;

// Only the table of the code page in use is made.
const ByteEscapes& EscapesOf(const CodePage& codePage) {
  const auto ofByte = [&codePage](std::size_t byte) { return codePage.ToUnicode(static_cast<unsigned char>(byte)); };
  if (&codePage == &CodePage::ForNumber(866)) {
    static const ByteEscapes cp866(ofByte);
    return cp866;
  }
  static const ByteEscapes cp1251(ofByte);
  return cp1251;
}

// What each code point of the sequences that blocks are read of becomes: those below 0x800, ASCII
// and the two-byte sequences, which make up Russian letters, made when first asked for; those of
// punctuation, from kPunctuationFrom, when a text first shows one (a dash or a numero sign), since
// the 4,096 of them take 0.1 ms. Indexed by the code point, in static storage, so that the memory
// in between is never touched. Other three-byte sequences go one by one: their escapes would take
// a megabyte, and a text with characters all over the 16 bits would then take it all.
class ShortSequenceEscapes {
 public:
  using Table = EscapeTable<kPunctuationTo>;

  ShortSequenceEscapes() { table_.Make(0, kTwoBytesTo, CodePointOf); }

  // The table, with the escapes of punctuation made where `punctuation` asks for them. Another
  // thread may be making them.
  const Table& Covering(bool punctuation) {
    if (punctuation)
      std::call_once(punctuationMade_, [this] { table_.Make(kPunctuationFrom, kPunctuationTo, CodePointOf); });
    return table_;
  }

 private:
  static constexpr std::size_t kTwoBytesTo = 0x800;
  static char16_t CodePointOf(std::size_t index) { return static_cast<char16_t>(index); }

  Table table_;
  std::once_flag punctuationMade_;
};

ShortSequenceEscapes& EscapesOfShortSequences() {
  static ShortSequenceEscapes escapes;
  return escapes;
}

// Input bytes encoded at a time: their escapes, at worst, must fit in the output's buffer at once.
constexpr std::size_t kPiece = TextOutput::kMaxReserve / kEscapeRoom;

// How much of `text`, which Peek showed for kLongestUtf8Sequence bytes, to encode now: at most
// `most` bytes, such that every UTF-8 sequence that starts in them ends in `text`. Peek shows fewer
// bytes only where the text ends, and then a sequence that runs past them is cut short.
std::size_t PieceOf(std::string_view text, std::size_t most) {
  if (text.size() < kLongestUtf8Sequence) return text.size();
  return std::min(text.size() - (kLongestUtf8Sequence - 1), most);
}

char* StoreEscape(char* out, const EscapeBytes& bytes, std::size_t size) {
  std::memcpy(out, &bytes, sizeof bytes);
  return out + size;
}

// The escapes of four characters, looked up and held until they are stored.
struct EscapeGroup {
  static constexpr std::size_t kCharacters = 4;
  EscapeBytes bytes0, bytes1, bytes2, bytes3;
  std::size_t size0, size1, size2, size3;

  template <typename Index, typename Table>
  static EscapeGroup LookUp(const Index* at, const Table& escapes) {
    return {escapes.BytesOf(at[0]), escapes.BytesOf(at[1]), escapes.BytesOf(at[2]), escapes.BytesOf(at[3]),
            escapes.SizeOf(at[0]),  escapes.SizeOf(at[1]),  escapes.SizeOf(at[2]),  escapes.SizeOf(at[3])};
  }
  char* Store(char* out) const {
    out = StoreEscape(out, bytes0, size0);
    out = StoreEscape(out, bytes1, size1);
    out = StoreEscape(out, bytes2, size2);
    return StoreEscape(out, bytes3, size3);
  }
};

// Writes the escapes of `count` characters, given by their indices in `escapes`, straight to `out`,
// which has room for kEscapeRoom bytes for each; returns the end. ASCII and escapes mix at random in
// Russian text, so both take the same branch-free way. Each store's place depends on the sizes of
// the escapes before it; the escapes of the next group are looked up before the current one is
// stored, so that the lookups go on while the stores wait for their places. Character by
// character, each lookup waited behind the store before it: the pass of code page 1251 took 1.3 ns
// a byte rather than 0.8.
template <typename Index, typename Table>
char* EncodeAll(const Index* indices, std::size_t count, char* out, const Table& escapes) {
  constexpr std::size_t kGroup = EscapeGroup::kCharacters;
  std::size_t at = 0;
  if (count >= kGroup) {
    EscapeGroup current = EscapeGroup::LookUp(indices, escapes);
    for (at = kGroup; count - at >= kGroup; at += kGroup) {
      const EscapeGroup next = EscapeGroup::LookUp(indices + at, escapes);
      out = current.Store(out);
      current = next;
    }
    out = current.Store(out);
  }
  for (; at < count; ++at) out = StoreEscape(out, escapes.BytesOf(indices[at]), escapes.SizeOf(indices[at]));
  return out;
}

// Every byte below 0x80 copied and every other one replaced by its escape, straight into the
// output's buffer.
void EncodePiece(std::string_view piece, TextOutput& output, const ByteEscapes& escapes) {
  char* const start = output.Reserve(piece.size() * kEscapeRoom);
  const char* const out =
      EncodeAll(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), start, escapes);
  output.Commit(static_cast<std::size_t>(out - start));
}

// Encodes one- and two-byte sequences from `at` on, until any other sequence or `end`, straight to
// `out`. The byte after each one before `end` is in the text.
const char* EncodeShortSequences(const char* at, const char* end, char*& out,
                                 const ShortSequenceEscapes::Table& escapes) {
  while (at < end) {
    const std::uint32_t lead = static_cast<unsigned char>(at[0]);
    if (lead < 0x80) {
      *out++ = static_cast<char>(lead);
      ++at;
      continue;
    }
    const std::uint32_t next = static_cast<unsigned char>(at[1]);
    if (lead - 0xC2 >= 0xE0 - 0xC2 || (next & 0xC0) != 0x80) break;  // no lead of two bytes, or cut short
    const std::uint32_t codePoint = (lead & 0x1F) << 6 | (next & 0x3F);
    out = StoreEscape(out, escapes.BytesOf(codePoint), escapes.SizeOf(codePoint));
    at += 2;
  }
  return at;
}

// Encodes the sequences that start from `at` up to `until` one by one, straight to `out`; the text
// ends at `end`. Moves `at` past them, or to a sequence that is not valid UTF-8 and returns false.
bool EncodeSequences(const char*& at, const char* until, const char* end, char*& out,
                     const ShortSequenceEscapes::Table& escapes) {
  const char* const shortEnd = std::min(until, end - 1);
  while ((at = EncodeShortSequences(at, shortEnd, out, escapes)) < until) {
    const Utf8Sequence sequence = ReadUtf8Sequence({at, static_cast<std::size_t>(end - at)});
    if (sequence.length == 0) return false;
    if (sequence.codePoint < 0x80)
      *out++ = static_cast<char>(sequence.codePoint);
    else
      out = WriteEscape(out, sequence.codePoint);
    at += sequence.length;
  }
  return true;
}

// Input bytes encoded from UTF-8 at a time: what they become, never more than an escape's room for
// each byte and the longest escape after them, must fit in the output's buffer at once.
constexpr std::size_t kUtf8Piece = (TextOutput::kMaxReserve - kLongestEscape) / kEscapeRoom;

// Encodes the sequences that start in the first `piece` bytes of `text` straight into the output's
// buffer, and returns how much of `text` they take. `offset` is where `text` stands in the whole
// text, for the message of an invalid sequence; what came before it is written all the same. Blocks
// of ASCII, two-byte sequences and punctuation are read at once where the processor can; what is
// left, a block at a time, sequence by sequence.
std::size_t EncodeUtf8Piece(std::string_view text, std::size_t piece, TextOutput& output, std::uint64_t offset) {
  ShortSequenceEscapes& escapes = EscapesOfShortSequences();
  const ShortSequenceEscapes::Table& shortEscapes = escapes.Covering(false);  // for the sequences read one by one
  char* const start = output.Reserve(piece * kEscapeRoom + kLongestEscape);
  char* out = start;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  const char* const pieceEnd = at + piece;
  // The reading looks at the bytes past a block's last, and a text as short as them holds no block.
  const char* const blocksEnd = text.size() > kShortSequenceReach ? std::min(pieceEnd, end - kShortSequenceReach) : at;
  // A code point for each byte read, one more for a continuation byte past the piece, and the room
  // that the reading may write past the last.
  std::array<std::uint16_t, kUtf8Piece + 1 + 8> codePoints;
  while (at < pieceEnd) {
    std::size_t count = 0;
    bool punctuation = false;
    if (at < blocksEnd)
      at += ReadShortSequences({at, static_cast<std::size_t>(end - at)}, static_cast<std::size_t>(blocksEnd - at),
                               codePoints.data(), count, punctuation);
    out = EncodeAll(codePoints.data(), count, out, escapes.Covering(punctuation));
    if (at >= pieceEnd) break;
    if (!EncodeSequences(at, std::min(at + kShortSequenceBlock, pieceEnd), end, out, shortEscapes)) {
      output.Commit(static_cast<std::size_t>(out - start));
      throw InvalidUtf8Error(offset + static_cast<std::uint64_t>(at - text.data()));
    }
  }
  output.Commit(static_cast<std::size_t>(out - start));
  return static_cast<std::size_t>(at - text.data());
}

}  // namespace

InvalidUtf8Error::InvalidUtf8Error(std::uint64_t offset)
    : RefusedFileError("Byte " + std::to_string(offset) + " is not valid UTF-8") {}

EncodingSummary EncodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage) {
  const ByteEscapes& escapes = EscapesOf(codePage);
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
