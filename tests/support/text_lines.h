#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace kirlat::testing {

// The lines of a text as the merge pass reads them: ended by CR LF, CR or LF, the empty text being
// one empty line. Views into `text`.
inline std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  do {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(text.size(), end + (text.substr(end, 2) == "\r\n" ? 2 : 1)));
  } while (!text.empty());
  return lines;
}

}  // namespace kirlat::testing
