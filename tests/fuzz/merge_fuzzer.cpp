// The merge pass on any bytes, counting the limit in bytes or, where the first byte is odd, in UTF-8
// characters: no crash, no sanitizer report, every line of the result ended alike, no character
// lost or made up, no paragraph break lost or made up, and the lines of verbatim environments kept
// as they stand. Joining lines removes only line ends, the "%" signs at them and the blanks and
// tabs that start a line joined at a "%", and puts a blank in place of a "%" after a control word;
// moving a broken word moves characters without dropping any but those blanks and tabs. Blank lines
// stay as they are, and only the empty line that ends a result after a join of the last line is new.

#include <fcntl.h>

#include <algorithm>
#include <vector>

#include "convert/passes/short_line_merging.h"
#include "convert/passes/verbatim_environments.h"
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

// The lines of verbatim environments that stand as they are: all but those longer than the pass
// holds that begin an environment, which may take a moved piece before their "\begin".
std::vector<std::string_view> VerbatimLines(std::string_view text) {
  kirlat::VerbatimEnvironments environments;
  std::vector<std::string_view> verbatim;
  for (const std::string_view line : kirlat::testing::LinesOf(text)) {
    const bool startsInside = environments.Inside();
    const bool holds = environments.FollowLine(line);
    const std::size_t spaces = std::min(line.find_first_not_of(' '), line.size());
    if (startsInside || (holds && line.size() - spaces <= kirlat::kMergeHeld)) verbatim.push_back(line);
  }
  return verbatim;
}

// Each verbatim line of the text is a line of the result, in the same order.
bool KeepsVerbatimLines(std::string_view text, std::string_view merged) {
  const auto after = kirlat::testing::LinesOf(merged);
  auto at = after.begin();
  for (const std::string_view line : VerbatimLines(text)) {
    at = std::find(at, after.end(), line);
    if (at == after.end()) return false;
    ++at;
  }
  return true;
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
  if (!KeepsVerbatimLines(text, merged)) std::abort();
  return 0;
}
