#pragma once

// What every part of the Windows file layer shares: the path and text conversions, the handle of a
// File, the seam, and the lock that runs take.

#include <windows.h>

#include <string>
#include <string_view>

#include "convert/files/error_numbers.h"
#include "convert/files/file.h"
#include "convert/files/system_calls.h"

namespace kirlat::windows {

// UTF-8, as the engine's paths and messages are, and Windows' UTF-16.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// A path as the wide calls take it. One too long for MAX_PATH gets the "\\?\" form of its full
// path, which knows no such limit (and takes no "/", which it then no longer holds).
std::wstring WidePath(const std::string& path);

inline HANDLE HandleOf(const File& file) { return reinterpret_cast<HANDLE>(file.Native()); }
inline NativeHandle NativeOf(HANDLE handle) { return reinterpret_cast<NativeHandle>(handle); }

// Makes a call through the seam: false with the last error set where the seam or the call fails it.
template <typename Call>
bool Checked(SystemCall kind, const std::string& path, Call call) {
  if (const int injected = ObserveSystemCall(kind, path); injected != 0 && injected != kInterrupted) {
    ::SetLastError(static_cast<DWORD>(injected));
    return false;
  }
  return call();
}

// The same for a call that opens or makes a file: an invalid handle where it fails.
template <typename Call>
HANDLE CheckedHandle(SystemCall kind, const std::string& path, Call call) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  return Checked(kind, path, [&] { return (handle = call()) != INVALID_HANDLE_VALUE; }) ? handle
                                                                                          : INVALID_HANDLE_VALUE;
}

[[noreturn]] inline void FailLast(const std::string& path) { ThrowIoError(static_cast<int>(::GetLastError()), path); }

// The lock by which a run keeps other runs off a file: one byte far past any file's end, so that
// it never stands in the way of a program that reads the file, as a lock on its bytes would.
// Whether it was had; the last error tells why not (ERROR_LOCK_VIOLATION where another holds it).
bool TryLockPastEnd(const File& file, bool exclusive);

// Marks the file, opened with DELETE access, to go when its last handle is closed, or no longer:
// a file of ours that is not whole goes with the run, however it ends.
bool SetDeleteOnClose(const File& file, bool deleted);

}  // namespace kirlat::windows
