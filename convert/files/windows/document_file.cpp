#include "convert/files/document_file.h"

#include <windows.h>

#include "convert/files/error_numbers.h"
#include "convert/files/file_system.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

using windows::CheckedHandle;
using windows::FailLast;

namespace {

// Others may read the document while it converts, and nobody may write it; deleting it or renaming
// it is left open, since the result could not take its name otherwise, and the conversion sees it
// happen (a file that is no longer the one read is never replaced).
HANDLE OpenToConvert(const std::string& path, DWORD flags) {
  return CheckedHandle(SystemCall::kOpen, path, [&] {
    return ::CreateFileW(windows::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  });
}

// Whether the file is a reparse point that is no link (a file that OneDrive keeps in the cloud
// until it is read, a deduplicated one): the file system must then open it its own way.
bool KeptInItsOwnWay(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !IsReparseTagNameSurrogate(tag.ReparseTag);
}

}  // namespace

File OpenDocumentFile(const std::string& path) {
  // The link itself is opened, not what it leads to: it would be replaced by a file and its target
  // left unconverted, so it is refused, naming the target.
  HANDLE handle = OpenToConvert(path, FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle != INVALID_HANDLE_VALUE && KeptInItsOwnWay(handle)) {
    ::CloseHandle(handle);
    handle = OpenToConvert(path, 0);
  }
  // A device name that has no device behind it (CON without a console) says so in the words of a
  // handle; it is no file either way.
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_INVALID_HANDLE)
    throw IoError(error_number::kAccessDenied);
  if (handle == INVALID_HANDLE_VALUE) FailLast(path);
  File document(windows::NativeOf(handle), path);
  const FileStatus status = document.Status();
  if (status.kind == FileKind::kLink) {
    const std::string target = LinkTarget(path);
    if (target.empty()) throw IoError(error_number::kCantResolveFilename);
    throw SymbolicLinkError(target);
  }
  // A device (CON, NUL, a serial port) is no document, whatever its name says.
  if (status.kind != FileKind::kRegular) throw IoError(error_number::kAccessDenied);
  if (!windows::TryLockPastEnd(document, true)) FailLast(path);
  return document;
}

bool HeldByAnother(const std::string& path) {
  const HANDLE handle = CheckedHandle(SystemCall::kOpen, path, [&] {
    return ::CreateFileW(windows::WidePath(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  });
  if (handle == INVALID_HANDLE_VALUE) return false;
  const File file(windows::NativeOf(handle), path);
  return !windows::TryLockPastEnd(file, false) && ::GetLastError() == ERROR_LOCK_VIOLATION;
}

}  // namespace kirlat
