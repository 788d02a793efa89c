// The merge pass on any bytes, counting the limit in bytes or, where the first byte is odd, in UTF-8
// characters: no crash, no sanitizer report, every line of the result ended alike, no character
// lost or made up, and no paragraph break lost or made up. Joining lines removes only line ends,
// the "%" signs at them and the blanks and tabs that start a line joined at a "%", and puts a blank
// in place of a "%" after a control word; moving a broken word moves characters without dropping
// any but those blanks and tabs. Blank lines stay as they are, and only the empty line that ends a
// result after a join of the last line is new.

#include <fcntl.h>

#include <algorithm>
#include <vector>

#include "convert/short_line_merging.h"
#include "tests/fuzz/memory_text.h"
#include "tests/support/text_lines.h"

namespace {

std::string WithoutLineStructure(std::string_view text) {
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
               [](char c) { return c != '\r' && c != '\n' && c != '%' && c != ' ' && c != '\t'; });
  return kept;
}

// LF where the text's first line end is a lone LF, else CR LF.
std::string_view ResultLineEnd(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  return end != std::string_view::npos && text[end] == '\n' ? "\n" : "\r\n";
}

// Lines each followed by `end`, with no other CR or LF.
bool EveryLineEndedBy(std::string_view merged, std::string_view end) {
  for (std::size_t at = merged.find_first_of("\r\n"); at != std::string_view::npos;
       at = merged.find_first_of("\r\n", at + end.size()))
    if (merged.substr(at, end.size()) != end) return false;
  return merged.ends_with(end);
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::size_t BlankLines(const std::vector<std::string_view>& lines) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), IsBlank));
}

bool KeepsParagraphBreaks(std::string_view text, std::string_view merged) {
  const auto before = kirlat::testing::LinesOf(text), after = kirlat::testing::LinesOf(merged);
  const std::size_t blankBefore = BlankLines(before), blankAfter = BlankLines(after);
  return blankAfter == blankBefore || (blankAfter == blankBefore + 1 && after.back().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kirlat;
  const std::string_view text = fuzzing::TextOf(data, size);
  const MergeCounting counting = size > 0 && data[0] % 2 == 1 ? MergeCounting::kUtf8Characters : MergeCounting::kBytes;
  fuzzing::MemoryFile in(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::MemoryFile out;
  File inFile = in.Open(O_RDONLY);
  File outFile = out.Open(O_WRONLY);
  TextInput input(inFile);
  TextOutput output(outFile);
  MergeShortLines(input, output, counting);
  output.Close();
  const std::string merged = out.Content();
  if (!EveryLineEndedBy(merged, ResultLineEnd(text))) std::abort();
  if (WithoutLineStructure(merged) != WithoutLineStructure(text)) std::abort();
  if (!KeepsParagraphBreaks(text, merged)) std::abort();
  return 0;
}
