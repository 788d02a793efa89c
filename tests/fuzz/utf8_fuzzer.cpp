// The UTF-8 reader on any bytes, against the table of well-formed sequences of the Unicode
// standard: the encoder from UTF-8 refuses exactly the texts that the table does, at the first
// sequence it does not hold, and otherwise writes the escape of each code point, which the decoder
// to UTF-8 turns back into the text (unless the text itself holds "\UNICODE"); and the encoder
// from 1251 finds UTF-8 text exactly where the table finds it, with a sequence of more than a byte.

#include <fcntl.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "convert/passes/escape_decoding.h"
#include "convert/passes/escape_encoding.h"
#include "tests/fuzz/memory_text.h"

namespace {

using kirlat::TextInput;
using kirlat::TextOutput;

std::string Run(const std::function<void(TextInput&, TextOutput&)>& pass, std::string_view content) {
  kirlat::fuzzing::MemoryFile in(content);
  kirlat::fuzzing::MemoryFile out;
  kirlat::File inFile = in.Open(O_RDONLY);
  kirlat::File outFile = out.Open(O_WRONLY);
  TextInput input(inFile);
  TextOutput output(outFile);
  pass(input, output);
  output.Close();
  return out.Content();
}

// A well-formed sequence: the range of each of its bytes.
struct WellFormed {
  unsigned char ranges[4][2];
  std::size_t length;
};
constexpr WellFormed kWellFormed[] = {
    {{{0x00, 0x7F}}, 1},
    {{{0xC2, 0xDF}, {0x80, 0xBF}}, 2},
    {{{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}, 3},
    {{{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}, 3},
    {{{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}, 3},
    {{{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}, 3},
    {{{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
    {{{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
    {{{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
};

// The length of the well-formed sequence at the start of `text`, or 0.
std::size_t WellFormedLength(std::string_view text) {
  for (const WellFormed& form : kWellFormed) {
    if (text.size() < form.length) continue;
    bool fits = true;
    for (std::size_t i = 0; i < form.length; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      fits = fits && byte >= form.ranges[i][0] && byte <= form.ranges[i][1];
    }
    if (fits) return form.length;
  }
  return 0;
}

// What the table makes of a text: the SW document, or the offset of the first sequence it lacks.
struct Reading {
  std::string sw;
  std::optional<std::size_t> invalidAt;
  bool multiByte = false;
};

Reading Read(std::string_view text) {
  Reading reading;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = WellFormedLength(text.substr(at));
    if (length == 0) {
      reading.invalidAt = at;
      return reading;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
      reading.sw += text[at];
    } else {
      reading.multiByte = true;
      std::uint32_t codePoint = lead & (0xFF >> (length + 1));
      for (std::size_t i = 1; i < length; ++i) codePoint = codePoint << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
      char escape[24];
      std::snprintf(escape, sizeof escape, "\\UNICODE{0x%02X}", codePoint);
      reading.sw += escape;
    }
    at += length;
  }
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::string_view text = kirlat::fuzzing::TextOf(data, size);
  const Reading reading = Read(text);

  std::string sw;
  try {
    sw = Run(kirlat::EncodeEscapesFromUtf8, content);
    if (reading.invalidAt || sw != reading.sw) std::abort();
  } catch (const kirlat::InvalidUtf8Error& error) {
    if (!reading.invalidAt || error.what() != "Byte " + std::to_string(*reading.invalidAt) + " is not valid UTF-8")
      std::abort();
  }
  if (!reading.invalidAt && text.find("\\UNICODE") == std::string_view::npos &&
      Run([](TextInput& in, TextOutput& out) { kirlat::DecodeEscapesToUtf8(in, out); }, sw) != text)
    std::abort();

  bool foundUtf8 = false;
  Run([&](TextInput& in, TextOutput& out) {
        foundUtf8 = kirlat::EncodeEscapes(in, out, kirlat::CodePage::ForNumber(1251)).utf8Text;
      },
      content);
  if (foundUtf8 != (!reading.invalidAt && reading.multiByte)) std::abort();
  return 0;
}
