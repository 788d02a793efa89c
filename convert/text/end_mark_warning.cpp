/*
 * Words the warning for bytes left out after an end-of-text mark, fitting its grammar to one byte
 * or several and mentioning the backup only when there is one.
 */
#include "convert/text/end_mark_warning.h"

#include <string>

namespace kirlat {

void AddEndMarkWarning(std::uint64_t mark, std::uint64_t left, bool backedUp, Warnings& warnings) {
  if (left == 0) return;
  const std::string after = left == 1 ? "the byte after it is" : "the " + std::to_string(left) + " bytes after it are";
  warnings.push_back("the text ends at an end-of-text mark (0x1A) at byte " + std::to_string(mark) + "; " + after +
                     " left out" +
                     (!backedUp ? "." : left == 1 ? " (the backup keeps it)." : " (the backup keeps them)."));
}

}  // namespace kirlat
