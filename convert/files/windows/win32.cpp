/*
 * Converts text and paths between UTF-8 and UTF-16, and sets a lock or a deletion mark on an open
 * file. WidePath builds on Wide. The lock passes through Checked, while the deletion mark goes
 * straight to the system.
 */
#include "convert/files/windows/win32.h"

#include <algorithm>

namespace kirlat::windows {

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  // The first call only measures; the length is passed explicitly, so no terminating null is
  // counted or written.
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Wide(path);
  // The room a file name of ours ("\.kirlat-" and twelve digits) takes beyond the folder's path.
  constexpr std::size_t kLongest = MAX_PATH - 24;
  // MAX_PATH is 260, so a path of 236 units or more is rewritten; one already prefixed is not
  // prefixed twice.
  if (wide.size() < kLongest || wide.starts_with(L"\\\\?\\")) return wide;
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  // The measured size counts the terminating null and the second result does not, so the resize
  // drops it.
  full.resize(::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
  std::replace(full.begin(), full.end(), L'/', L'\\');
  // A share's full path, \\server\share\..., takes the UNC form.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool TryLockPastEnd(const File& file, bool exclusive) {
  OVERLAPPED where{};
  where.Offset = 0xFFFFFFFE;
  where.OffsetHigh = 0x7FFFFFFF;
  // Without the immediate failure the call would wait until the other holder lets go.
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  return Checked(SystemCall::kLock, file.Path(),
                 [&] { return ::LockFileEx(HandleOf(file), flags, 0, 1, 0, &where) != 0; });
}

bool SetDeleteOnClose(const File& file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted;
  return ::SetFileInformationByHandle(HandleOf(file), FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace kirlat::windows
