#include <windows.h>

#include "convert/files/hidden_names.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

namespace {

// A run at work writes its file as it goes: one that nothing has written to for this long was left
// by a run that ended, which is as far as it can be told without opening it. An open handle of the
// sweep's own, however briefly, would stand in the way of that run's rename were it still at work.
constexpr ULONGLONG kQuietFor = 10ULL * 60 * 10'000'000;  // ten minutes, in FILETIME's 100 ns

bool QuietLongEnough(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(windows::WidePath(path).c_str(), GetFileExInfoStandard, &data)) return false;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](FILETIME time) { return ULONGLONG{time.dwHighDateTime} << 32 | time.dwLowDateTime; };
  return ticks(now) > ticks(data.ftLastWriteTime) + kQuietFor;
}

}  // namespace

// A hidden file of a run at work cannot be opened at all while it is marked to go with its run, and
// is locked in the moment it is not; one that a power failure left is neither, and goes.
void RemoveIfAbandoned(const std::string& path) {
  if (!QuietLongEnough(path)) return;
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
