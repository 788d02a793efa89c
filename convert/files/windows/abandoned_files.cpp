#include <windows.h>

#include "convert/files/hidden_names.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

// A hidden file of a run at work cannot be opened at all while it is marked to go with its run, and
// is locked in the moment it is not; one that a power failure left is neither, and goes.
void RemoveIfAbandoned(const std::string& path) {
  const HANDLE handle = windows::CheckedHandle(SystemCall::kOpen, path, [&] {
    return ::CreateFileW(windows::WidePath(path).c_str(), GENERIC_READ | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  });
  if (handle == INVALID_HANDLE_VALUE) return;
  const File file(windows::NativeOf(handle), path);
  if (windows::TryLockPastEnd(file, true)) windows::SetDeleteOnClose(file, true);
}

}  // namespace kirlat
