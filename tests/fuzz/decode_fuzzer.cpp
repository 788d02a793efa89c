// The decoding pass on any bytes, into each code page: no crash, no sanitizer report, and never more
// bytes out than in, UTF-8 too.

#include <fcntl.h>

#include "convert/escape_decoding.h"
#include "tests/fuzz/memory_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kirlat;
  if (size == 0) return 0;
  constexpr int kCodePages[] = {866, 1251, kUtf8CodePage};
  const int codePage = kCodePages[data[0] % 3];
  const std::string_view text = fuzzing::TextOf(data + 1, size - 1);
  fuzzing::MemoryFile in(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  fuzzing::MemoryFile out;
  File inFile = in.Open(O_RDONLY);
  File outFile = out.Open(O_WRONLY);
  TextInput input(inFile);
  TextOutput output(outFile);
  try {
    if (codePage == kUtf8CodePage)
      DecodeEscapesToUtf8(input, output);
    else
      DecodeEscapes(input, output, CodePage::ForNumber(codePage));
  } catch (const NumberFormatError&) {
    // A malformed escape: what came before it is in the file, as for any failure.
  } catch (const NoSuchCharacterError&) {
    // An escape of no character, in UTF-8: the same.
  }
  output.Close();
  // Each escape becomes one byte and every other byte is copied: the result is never longer.
  if (out.Content().size() > text.size()) std::abort();
  return 0;
}
