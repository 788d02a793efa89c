#pragma once

#include <cstdint>

#include <kirlat/convert.h>

namespace kirlat {

// A text ends at its first end-of-text mark, as DOS programs wrote them; what follows is never
// read. A single mark at the very end, which DOS editors wrote, leaves nothing out and says
// nothing; anything more is told: `left` bytes after the mark at offset `mark`. Where the source
// is a file, its backup keeps them.
void AddEndMarkWarning(std::uint64_t mark, std::uint64_t left, bool backedUp, Warnings& warnings);

}  // namespace kirlat
