// The merge pass on any bytes: no crash, no sanitizer report, and no character lost or made up.
// Joining lines removes only line ends and the "%" signs at them; moving a broken word moves
// characters without dropping any.

#include <fcntl.h>

#include <algorithm>

#include "convert/short_line_merging.h"
#include "tests/fuzz/memory_text.h"

namespace {

std::string WithoutLineStructure(std::string_view text) {
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != '\r' && c != '\n' && c != '%'; });
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kirlat;
  const std::string_view text = fuzzing::TextOf(data, size);
  fuzzing::MemoryFile in(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::MemoryFile out;
  File inFile = in.Open(O_RDONLY);
  File outFile = out.Open(O_WRONLY);
  TextInput input(inFile);
  TextOutput output(outFile);
  MergeShortLines(input, output);
  output.Close();
  const std::string merged = out.Content();
  if (merged.size() < 2 || !merged.ends_with("\r\n")) std::abort();
  if (WithoutLineStructure(merged) != WithoutLineStructure(text)) std::abort();
  return 0;
}
