#include "app/windows/parent_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

namespace kirlat {

namespace {

// The C run-time's handle for a descriptor the program was started without is -2 (or nothing).
bool IsGiven(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && handle != reinterpret_cast<HANDLE>(-2);
}

// The descriptor, which the program writes through, and the standard handle both become the
// console's output.
void ToConsole(int fd, DWORD standardHandle) {
  const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int opened = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(console), _O_WRONLY | _O_BINARY);
  if (opened < 0) {
    ::CloseHandle(console);
    return;
  }
  ::_dup2(opened, fd);
  ::_close(opened);
  ::SetStdHandle(standardHandle, reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

}  // namespace

void UseParentConsole() {
  const bool output = IsGiven(1), errors = IsGiven(2);
  if ((output && errors) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output) ToConsole(1, STD_OUTPUT_HANDLE);
  if (!errors) ToConsole(2, STD_ERROR_HANDLE);
}

}  // namespace kirlat
