#pragma once

// Text files that live in memory, opened through the engine's own file layer, so that a fuzzer
// runs the passes exactly as a conversion does, without touching the disk.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/files/file.h"
#include "convert/files/posix/file_calls.h"

namespace kirlat::fuzzing {

class MemoryFile {
 public:
  explicit MemoryFile(std::string_view content = {}) : fd_(::memfd_create("text", MFD_CLOEXEC)) {
    if (fd_ < 0 || ::write(fd_, content.data(), content.size()) != static_cast<ssize_t>(content.size())) std::abort();
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // A new open file description of its own, as the engine opens files by name.
  File Open(int flags) const { return posix::Open("/proc/self/fd/" + std::to_string(fd_), flags); }

  std::string Content() const {
    std::string content;
    char buffer[65536];
    for (off_t offset = 0;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
      if (n < 0) std::abort();
      if (n == 0) return content;
      content.append(buffer, static_cast<std::size_t>(n));
      offset += n;
    }
  }

 private:
  int fd_;
};

// The text a TextInput reads from `data`: everything before the first end mark.
inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  return all.substr(0, all.find('\x1A'));
}

}  // namespace kirlat::fuzzing
