#include "convert/files/file_system.h"

#include <windows.h>

#include <memory>

#include "convert/files/file_names.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

using windows::Checked;
using windows::CheckedHandle;
using windows::FailLast;
using windows::WidePath;

namespace {

// A handle on what `path` names that reads no data: it stands in no one's way, whatever the share
// modes of those who have the file open, and folders open too.
File OpenForStatus(const std::string& path, bool followLinks, SystemCall kind) {
  const HANDLE handle = CheckedHandle(kind, path, [&] {
    return ::CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
  });
  return handle == INVALID_HANDLE_VALUE ? File() : File(windows::NativeOf(handle), path);
}

}  // namespace

std::optional<FileStatus> StatusOf(const std::string& path, bool followLinks) {
  const File file = OpenForStatus(path, followLinks, SystemCall::kStatus);
  if (!file.IsOpen()) return std::nullopt;
  try {
    return file.Status();
  } catch (const IoError&) {
    return std::nullopt;
  }
}

void RenameNoReplace(const std::string& from, const std::string& to) {
  if (!Checked(SystemCall::kRename, from,
               [&] { return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0) != 0; }))
    FailLast(from);
}

void RenameReplacing(const std::string& from, const std::string& to) {
  if (!Checked(SystemCall::kRename, to, [&] {
        return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
      }))
    FailLast(from);
}

bool RemoveName(const std::string& path) {
  return Checked(SystemCall::kDelete, path, [&] { return ::DeleteFileW(WidePath(path).c_str()) != 0; });
}

std::string LinkTarget(const std::string& path) {
  const File link = OpenForStatus(path, true, SystemCall::kStatus);
  if (!link.IsOpen()) return {};
  std::wstring target(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetFinalPathNameByHandleW(windows::HandleOf(link), target.data(),
                                                   static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
    if (size == 0) return {};
    if (size < target.size()) {
      target.resize(size);
      break;
    }
    target.resize(size);
  }
  // The name as the user writes it, not in the form that takes no length limit.
  if (target.starts_with(L"\\\\?\\UNC\\")) target = L"\\\\" + target.substr(8);
  else if (target.starts_with(L"\\\\?\\")) target = target.substr(4);
  return windows::Utf8(target);
}

void SyncFolder(const std::string& folder) {
  const HANDLE handle = CheckedHandle(SystemCall::kSyncFolder, folder, [&] {
    return ::CreateFileW(WidePath(folder).c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  });
  // A folder's entries can be flushed on NTFS; where the file system or the user's rights allow
  // no handle for it, or no flush of one, there is nothing to flush that the system would do.
  const auto unsupported = [] {
    const DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_PARAMETER;
  };
  if (handle == INVALID_HANDLE_VALUE) {
    if (unsupported()) return;
    FailLast(folder);
  }
  const File directory(windows::NativeOf(handle), folder);
  if (!Checked(SystemCall::kSyncFolder, folder, [&] { return ::FlushFileBuffers(handle) != 0; }) && !unsupported())
    FailLast(folder);
}

std::vector<std::string> FolderEntries(const std::string& folder, std::string_view prefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  // The file system finds the names of a prefix in its index, without a look at every other name.
  const std::wstring pattern = WidePath(InFolder(folder, std::string(prefix) + "*"));
  HANDLE search = INVALID_HANDLE_VALUE;
  if (!Checked(SystemCall::kListFolder, folder, [&] {
        search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                    FIND_FIRST_EX_LARGE_FETCH);
        return search != INVALID_HANDLE_VALUE || ::GetLastError() == ERROR_FILE_NOT_FOUND;
      }))
    FailLast(folder);
  if (search == INVALID_HANDLE_VALUE) return names;
  const std::unique_ptr<void, decltype(&::FindClose)> closing(search, ::FindClose);
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(windows::Utf8(name));
  } while (::FindNextFileW(search, &found));
  if (::GetLastError() != ERROR_NO_MORE_FILES) FailLast(folder);
  return names;
}

}  // namespace kirlat
