/*
 * Writes to a descriptor until everything is taken, retrying interrupted calls.
 */
#include "app/whole_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kirlat {

bool WriteWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Reads errno, so call it right after the failure, before another call changes it.
std::string WriteFailureWords() { return std::strerror(errno); }

}  // namespace kirlat
