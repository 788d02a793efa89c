#include "converters.h"

#include "escape_encoding.h"
#include "short_line_merging.h"

namespace kirlat {

void ConvertFromSW(int codePage, bool merge, const std::string& path) {
  const CodePage& table = CodePage::ForNumber(codePage);
  ConvertInPlace(
      path, [&](TextInput& input, TextOutput& output) { DecodeEscapes(input, output, table); },
      merge ? Pass(MergeShortLines) : Pass());
}

void ConvertToSW(int codePage, const std::string& path) {
  const CodePage& table = CodePage::ForNumber(codePage);
  ConvertInPlace(
      path, [&](TextInput& input, TextOutput& output) { EncodeEscapes(input, output, table); }, Pass());
}

}  // namespace kirlat
