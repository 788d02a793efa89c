#pragma once

#include <cstddef>
#include <cstdint>

#include "code_pages.h"

namespace kirlat {

// Whether the byte written for `value` is "?" standing for a character the code page lacks.
inline bool IsLost(char written, std::uint32_t value) { return written == CodePage::kMissing && value != '?'; }

// Where a run of the decoding pass stands: what it has read and written, the escapes decoded,
// whether it copied a plain byte above 0x7F, and the characters that became "?". Kept in registers
// while the run goes: the members of a summary, which the writes through `out` could change, would
// be stored and loaded again for each escape.
struct RunPosition {
  const char* at;
  char* out;
  std::size_t escapes = 0;
  unsigned high = 0;  // not 0 once a plain byte above 0x7F is copied
  std::size_t lost = 0;
  const char* firstLostAt = nullptr;  // the escape of the first character that became "?"
  std::uint32_t firstLostValue = 0;

  // After a character of the escape at `at` was written as the byte before `out`.
  template <typename Characters>
  [[gnu::always_inline]] void Written(const char* escape, std::uint32_t value) {
    if constexpr (Characters::kMayLose)
      if (IsLost(out[-1], value)) [[unlikely]]
        Lost(escape, value);
  }

  // Counts a character that became "?" at the escape at `escape`.
  void Lost(const char* escape, std::uint32_t value) {
    if (lost++ == 0) {
      firstLostAt = escape;
      firstLostValue = value;
    }
  }
};

}  // namespace kirlat
