#include "escape_encoding.h"

#include <array>
#include <string>
#include <string_view>

namespace kirlat {

namespace {

std::string EscapeFor(char16_t unit) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (unsigned value = unit; value != 0 || digits.size() < 2; value >>= 4) digits.insert(digits.begin(), kHex[value & 0xF]);
  return "\\UNICODE{0x" + digits + "}";
}

// The escapes of the upper half of one code page, made once.
class EscapeTable {
 public:
  explicit EscapeTable(const CodePage& codePage) {
    for (unsigned byte = 0x80; byte < 0x100; ++byte)
      escapes_[byte - 0x80] = EscapeFor(codePage.ToUnicode(static_cast<unsigned char>(byte)));
  }
  std::string_view For(unsigned char byte) const { return escapes_[byte - 0x80]; }

 private:
  std::array<std::string, 128> escapes_;
};

const EscapeTable& EscapesOf(const CodePage& codePage) {
  static const EscapeTable cp866(CodePage::ForNumber(866));
  static const EscapeTable cp1251(CodePage::ForNumber(1251));
  return &codePage == &CodePage::ForNumber(866) ? cp866 : cp1251;
}

}  // namespace

void EncodeEscapes(TextInput& input, TextOutput& output, const CodePage& codePage) {
  const EscapeTable& escapes = EscapesOf(codePage);
  for (std::string_view text = input.Peek(); !text.empty(); text = input.Peek()) {
    std::size_t plain = 0;
    while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 0x80) ++plain;
    output.PutText(text.substr(0, plain));
    for (; plain < text.size() && static_cast<unsigned char>(text[plain]) >= 0x80; ++plain)
      output.PutText(escapes.For(static_cast<unsigned char>(text[plain])));
    input.Skip(plain);
  }
}

}  // namespace kirlat
