#include "app/whole_write.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "app/windows/system_words.h"
#include "app/windows/utf16.h"

namespace kirlat {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// The most one call is given, so that a count never overflows its DWORD.
constexpr std::size_t kMostPerCall = 1 << 30;

bool WriteToConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!::WriteConsoleW(console, text.data(), static_cast<DWORD>(std::min(text.size(), kMostPerCall)), &written,
                         nullptr) ||
        written == 0)
      return false;
    text.remove_prefix(written);
  }
  return true;
}

bool WriteBytes(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!::WriteFile(file, text.data(), static_cast<DWORD>(std::min(text.size(), kMostPerCall)), &written, nullptr) ||
        written == 0)
      return false;
    text.remove_prefix(written);
  }
  return true;
}

// The C run-time's handle for a descriptor; for 0, 1 or 2 of a program started without that handle
// it is -2, which is no handle to write to but the pseudo handle of the current thread.
bool IsOpenHandle(HANDLE handle) {
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && handle != reinterpret_cast<HANDLE>(-2);
}

}  // namespace

bool WriteWhole(int fd, std::string_view text) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (!IsOpenHandle(handle)) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (text.empty()) return true;
  return IsConsole(handle) ? WriteToConsole(handle, Utf16Of(text)) : WriteBytes(handle, text);
}

std::string WriteFailureWords() { return SystemWords(::GetLastError()); }

}  // namespace kirlat
