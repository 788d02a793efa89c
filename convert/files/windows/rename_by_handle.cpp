#include "convert/files/windows/rename_by_handle.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "convert/files/error_numbers.h"
#include "convert/files/windows/win32.h"

namespace kirlat::windows {

namespace {

// The name as FILE_RENAME_INFO takes it: a full path, in a buffer that holds the structure and all
// of the name after it.
std::vector<unsigned char> RenameInfo(const std::string& path, DWORD flags) {
  const std::wstring wide = WidePath(path);
  std::wstring full(::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  const std::size_t bytes = full.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->Flags = flags;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(bytes);
  std::memcpy(info->FileName, full.data(), bytes);
  return buffer;
}

// The POSIX rename of Windows 10 1809 and later, which mingw's headers hold back for a later version
// than the one built for: its class and flags as the system numbers them.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kReplaceIfExists = 0x1;
constexpr DWORD kPosixSemantics = 0x2;

bool Rename(const File& file, const std::string& path, FILE_INFO_BY_HANDLE_CLASS kind, DWORD flags) {
  std::vector<unsigned char> info = RenameInfo(path, flags);
  return ::SetFileInformationByHandle(HandleOf(file), kind, info.data(), static_cast<DWORD>(info.size())) != 0;
}

// Whether another handle holds the file at `path` open: then a rename over it fails as if it were
// not ours to replace, which is another run's or program's doing, a conflict like any other.
bool HeldOpen(const std::string& path) {
  const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES | DELETE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// What a system says that has no POSIX rename (before Windows 10 1809, or not NTFS), or no rename
// by handle at all.
bool Unsupported(DWORD error) {
  return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_CALL_NOT_IMPLEMENTED;
}

}  // namespace

bool RenameByHandle(const File& file, const std::string& current, const std::string& path, File* replaced) {
  return Checked(replaced ? SystemCall::kRename : SystemCall::kLink, path, [&] {
    if (!replaced) return Rename(file, path, FileRenameInfo, 0);
    // The POSIX rename replaces a file that others hold open, as Linux does, where the older one
    // would refuse; where the system has none, the older one, still in one step.
    if (Rename(file, path, kFileRenameInfoEx, kReplaceIfExists | kPosixSemantics))
      return true;
    if (!Unsupported(::GetLastError())) return false;
    // The file under the name was only read, and its lock is no longer needed: the result, locked
    // too, takes its place now.
    try {
      replaced->Close();
    } catch (const IoError&) {
    }
    if (Rename(file, path, FileRenameInfo, TRUE)) return true;
    if (::GetLastError() == ERROR_ACCESS_DENIED && HeldOpen(path)) {
      ::SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
    if (!Unsupported(::GetLastError())) return false;
    return ::ReplaceFileW(WidePath(path).c_str(), WidePath(current).c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
  });
}

}  // namespace kirlat::windows
