#pragma once

#include <iconv.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace kirlat::testing {

// The system's converter between one code page and UTF-16, as an independent reference for our
// tables. Each call converts one unit on its own; nothing is "best fit": a character the code page
// lacks, or a byte it leaves undefined, gives no value.
class IconvReference {
 public:
  // "IBM866" or "CP1251".
  explicit IconvReference(const char* codeSet)
      : toUnicode_(Open("UTF-16LE", codeSet)), fromUnicode_(Open(codeSet, "UTF-16LE")) {}
  ~IconvReference() {
    iconv_close(toUnicode_);
    iconv_close(fromUnicode_);
  }
  IconvReference(const IconvReference&) = delete;
  IconvReference& operator=(const IconvReference&) = delete;

  std::optional<char16_t> ToUnicode(unsigned char byte) const {
    char in[1] = {static_cast<char>(byte)};
    char out[4];
    const std::size_t produced = Convert(toUnicode_, in, sizeof in, out, sizeof out);
    if (produced != 2) return std::nullopt;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
  }

  std::optional<unsigned char> FromUnicode(char16_t unit) const {
    char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    char out[4];
    if (Convert(fromUnicode_, in, sizeof in, out, sizeof out) != 1) return std::nullopt;
    return static_cast<unsigned char>(out[0]);
  }

 private:
  static iconv_t Open(const char* to, const char* from) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv for ") + from + " to " + to);
    return cd;
  }

  // The number of bytes produced, 0 when the conversion fails.
  static std::size_t Convert(iconv_t cd, char* in, std::size_t inSize, char* out, std::size_t outSize) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inAt = in;
    char* outAt = out;
    std::size_t inLeft = inSize;
    std::size_t outLeft = outSize;
    if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return 0;
    return outSize - outLeft;
  }

  iconv_t toUnicode_;
  iconv_t fromUnicode_;
};

}  // namespace kirlat::testing
