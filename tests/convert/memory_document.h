#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace kirlat::testing {

// A document in memory, read as a file reads, in the pieces asked for, counting the reads.
struct MemoryDocument {
  explicit MemoryDocument(std::string bytes) : text(std::move(bytes)) {}

  std::size_t Read(char* buffer, std::size_t size) {
    ++reads;
    const std::size_t count = std::min(size, text.size() - offset);
    text.copy(buffer, count, offset);
    offset += count;
    return count;
  }

  const std::string text;
  std::size_t offset = 0;
  std::size_t reads = 0;
};

}  // namespace kirlat::testing
