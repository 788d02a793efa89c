// The encoder on any bytes: no crash, no sanitizer report, pure ASCII out, and the decoder gives
// the text back byte for byte, in both code pages, unless the text itself holds "\UNICODE" (which
// the decoder takes for an escape).

#include <fcntl.h>

#include <algorithm>

#include "convert/passes/escape_decoding.h"
#include "convert/passes/escape_encoding.h"
#include "tests/fuzz/memory_text.h"

namespace {

template <typename Pass>
std::string Run(Pass pass, std::string_view content, const kirlat::CodePage& codePage) {
  using namespace kirlat;
  fuzzing::MemoryFile in(content);
  fuzzing::MemoryFile out;
  File inFile = in.Open(O_RDONLY);
  File outFile = out.Open(O_WRONLY);
  TextInput input(inFile);
  TextOutput output(outFile);
  pass(input, output, codePage);
  output.Close();
  return out.Content();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kirlat;
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::string_view text = fuzzing::TextOf(data, size);
  for (const int number : {866, 1251}) {
    const CodePage& codePage = CodePage::ForNumber(number);
    const std::string sw = Run(EncodeEscapes, content, codePage);
    if (std::any_of(sw.begin(), sw.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) std::abort();
    if (text.find("\\UNICODE") != std::string_view::npos) continue;
    if (Run(DecodeEscapes, sw, codePage) != text) std::abort();
  }
  return 0;
}
