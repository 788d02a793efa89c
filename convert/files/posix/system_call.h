#pragma once

#include <cerrno>
#include <string>

#include "convert/files/system_calls.h"

namespace kirlat::posix {

// Runs a system call through the seam, retrying it when a signal interrupts it. Returns the call's
// result; -1 with errno set on failure, whether the system or the seam made it fail.
template <typename Call>
auto Checked(SystemCall kind, const std::string& path, Call call) -> decltype(call()) {
  if (const int injected = ObserveSystemCall(kind, path); injected != 0 && injected != EINTR) {
    errno = injected;
    return -1;
  }
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

// The errno of a call made through Checked: 0 when it succeeded.
template <typename Call>
int ErrorOf(SystemCall kind, const std::string& path, Call call) {
  return Checked(kind, path, call) == 0 ? 0 : errno;
}

}  // namespace kirlat::posix
