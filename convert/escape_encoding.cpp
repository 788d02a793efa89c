#include "escape_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace kirlat {

namespace {

// What one input byte becomes, padded to a fixed size so that it is copied with one fixed-size move
// whatever it is: the byte itself or an escape.
struct Escape {
  static constexpr std::size_t kRoom = 16;  // "\UNICODE{0x" and "}" around at most four digits
  char bytes[kRoom];
  std::size_t size;
};

Escape EscapeFor(char16_t unit) {
  constexpr char kHex[] = "0123456789ABCDEF";
  constexpr std::string_view kOpening = "\\UNICODE{0x";
  Escape escape{};
  std::memcpy(escape.bytes, kOpening.data(), kOpening.size());
  std::size_t digits = unit > 0xFFF ? 4 : unit > 0xFF ? 3 : 2;
  escape.size = kOpening.size() + digits + 1;
  for (unsigned value = unit; digits > 0; value >>= 4) escape.bytes[kOpening.size() + --digits] = kHex[value & 0xF];
  escape.bytes[escape.size - 1] = '}';
  return escape;
}

// What each byte becomes in one code page, made once.
class EscapeTable {
 public:
  explicit EscapeTable(const CodePage& codePage) {
    for (unsigned byte = 0; byte < 0x80; ++byte) escapes_[byte] = {{static_cast<char>(byte)}, 1};
    for (unsigned byte = 0x80; byte < 0x100; ++byte)
      escapes_[byte] = EscapeFor(codePage.ToUnicode(static_cast<unsigned char>(byte)));
  }
  const Escape& For(unsigned char byte) const { return escapes_[byte]; }

 private:
  std::array<Escape, 256> escapes_;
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
constexpr std::size_t kPiece = TextOutput::kBufferSize / Escape::kRoom / 4;

// Every byte below 0x80 copied and every other one replaced by its escape, straight into the
// output's buffer. Russian text mixes the two at random, so both take the same branch-free way.
void EncodePiece(std::string_view piece, TextOutput& output, const EscapeTable& escapes) {
  char* const start = output.Reserve(piece.size() * Escape::kRoom);
  char* out = start;
  for (const char c : piece) {
    const Escape& escape = escapes.For(static_cast<unsigned char>(c));
    std::memcpy(out, escape.bytes, Escape::kRoom);
    out += escape.size;
  }
  output.Commit(static_cast<std::size_t>(out - start));
}

}  // namespace

void EncodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage) {
  const EscapeTable& escapes = EscapesOf(codePage);
  for (std::string_view text = input.Peek(); !text.empty(); text = input.Peek()) {
    const std::size_t size = std::min(text.size(), kPiece);
    EncodePiece(text.substr(0, size), output, escapes);
    input.Skip(size);
  }
}

}  // namespace kirlat
