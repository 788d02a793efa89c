// The decoding pass on any bytes: no crash, no sanitizer report, and never more bytes out than in.

#include <fcntl.h>

#include "convert/escape_decoding.h"
#include "tests/fuzz/memory_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kirlat;
  if (size == 0) return 0;
  const CodePage& codePage = CodePage::ForNumber(data[0] % 2 ? 866 : 1251);
  const std::string_view text = fuzzing::TextOf(data + 1, size - 1);
  fuzzing::MemoryFile in(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  fuzzing::MemoryFile out;
  File inFile = in.Open(O_RDONLY);
  File outFile = out.Open(O_WRONLY);
  TextInput input(inFile);
  TextOutput output(outFile);
  try {
    DecodeEscapes(input, output, codePage);
  } catch (const NumberFormatError&) {
    // A malformed escape: what came before it is in the file, as for any failure.
  }
  output.Close();
  // Each escape becomes one byte and every other byte is copied: the result is never longer.
  if (out.Content().size() > text.size()) std::abort();
  return 0;
}
