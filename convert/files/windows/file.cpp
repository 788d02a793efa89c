#include "convert/files/file.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <utility>

#include "convert/files/error_numbers.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

using windows::Checked;
using windows::CheckedHandle;
using windows::FailLast;
using windows::HandleOf;
using windows::NativeOf;

void File::Release(NativeHandle handle) noexcept { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

File File::OpenToRead(const std::string& path) {
  const HANDLE handle = CheckedHandle(SystemCall::kOpen, path, [&] {
    return ::CreateFileW(windows::WidePath(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  });
  if (handle == INVALID_HANDLE_VALUE) FailLast(path);
  return File(NativeOf(handle), path);
}

File File::OpenToWrite(const std::string& path) {
  const HANDLE handle = CheckedHandle(SystemCall::kOpen, path, [&] {
    return ::CreateFileW(windows::WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  });
  if (handle == INVALID_HANDLE_VALUE) FailLast(path);
  return File(NativeOf(handle), path);
}

File File::Duplicate(int descriptor, const std::string& name) {
  // The run-time's descriptor of a stream the program was started without gives -2, which is also
  // the current thread's own pseudo handle: no stream at all.
  const auto original = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  if (original == INVALID_HANDLE_VALUE || original == nullptr || ::_get_osfhandle(descriptor) == -2)
    throw IoError(error_number::kInvalidHandle);
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (!Checked(SystemCall::kOpen, name, [&] {
        return ::DuplicateHandle(::GetCurrentProcess(), original, ::GetCurrentProcess(), &copy, 0, FALSE,
                                 DUPLICATE_SAME_ACCESS) != 0;
      }))
    FailLast(name);
  return File(NativeOf(copy), name);
}

void File::Fail(int error) const { ThrowIoError(error, path_); }

namespace {

// FILETIME's 100-nanosecond steps since 1601, as seconds and nanoseconds.
FileTime TimeOf(LARGE_INTEGER time) {
  return {time.QuadPart / 10'000'000, time.QuadPart % 10'000'000 * 100};
}

// Which file it is: the 128-bit number of FileIdInfo, which NTFS and ReFS give, or the 64-bit one
// of older calls. A pipe or a console has neither, and is no file that another could be.
FileIdentity IdentityOf(HANDLE handle) {
  FILE_ID_INFO id{};
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    std::uint64_t high, low;
    std::copy_n(id.FileId.Identifier, 8, reinterpret_cast<unsigned char*>(&low));
    std::copy_n(id.FileId.Identifier + 8, 8, reinterpret_cast<unsigned char*>(&high));
    return {id.VolumeSerialNumber, high, low};
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information))
    return {information.dwVolumeSerialNumber, 0,
            std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
  return {~std::uint64_t{0}, ~std::uint64_t{0}, reinterpret_cast<std::uintptr_t>(handle)};
}

// A link is a reparse point that names another file: a symbolic link or a junction. Other reparse
// points are files of their own that a file system keeps in its own way (OneDrive's files that
// stay in the cloud until read, deduplicated or compressed ones) and are converted like any.
bool IsLink(HANDLE handle, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  return IsReparseTagNameSurrogate(tag.ReparseTag);
}

}  // namespace

FileStatus File::Status() const {
  const HANDLE handle = HandleOf(*this);
  FileStatus status;
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  const bool onDisk = ::GetFileType(handle) == FILE_TYPE_DISK;
  if (!Checked(SystemCall::kStatus, path_, [&] {
        return !onDisk || (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
                           ::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard));
      }))
    FailLast(path_);
  status.identity = IdentityOf(handle);
  if (!onDisk) return status;
  status.kind = IsLink(handle, basic.FileAttributes)                 ? FileKind::kLink
                : (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::kFolder
                                                                    : FileKind::kRegular;
  status.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  status.modified = TimeOf(basic.LastWriteTime);
  status.changed = TimeOf(basic.ChangeTime);
  status.readOnly = (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return status;
}

namespace {

// ReadFile and WriteFile take a DWORD's worth at most.
DWORD Portion(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)); }

// A pipe whose writer has gone has reached its end, as a file has.
bool AtEnd(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF; }

}  // namespace

std::size_t File::Read(char* buffer, std::size_t size) {
  DWORD read = 0;
  if (!Checked(SystemCall::kRead, path_,
               [&] { return ::ReadFile(HandleOf(*this), buffer, Portion(size), &read, nullptr) != 0; })) {
    if (AtEnd(::GetLastError())) return 0;
    FailLast(path_);
  }
  return read;
}

std::size_t File::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  // A read at an offset moves a synchronous handle's position too: it is put back.
  const HANDLE handle = HandleOf(*this);
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT)) FailLast(path_);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  const bool done = Checked(SystemCall::kReadAt, path_,
                            [&] { return ::ReadFile(handle, buffer, Portion(size), &read, &at) != 0; });
  const DWORD error = ::GetLastError();
  ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
  if (!done && !AtEnd(error)) ThrowIoError(static_cast<int>(error), path_);
  return done ? read : 0;
}

void File::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    if (!Checked(SystemCall::kWrite, path_,
                 [&] { return ::WriteFile(HandleOf(*this), data, Portion(size), &written, nullptr) != 0; }))
      FailLast(path_);
    data += written;
    size -= written;
    written_ += written;
  }
}

void File::Rewind() {
  if (!Checked(SystemCall::kSeek, path_,
               [&] { return ::SetFilePointerEx(HandleOf(*this), LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0; }))
    FailLast(path_);
}

void File::DataSync() {
  if (!Checked(SystemCall::kSync, path_, [&] { return ::FlushFileBuffers(HandleOf(*this)) != 0; })) FailLast(path_);
}

void File::Close() {
  if (!IsOpen()) return;
  const HANDLE handle = HandleOf(*this);
  handle_ = kNoHandle;
  bool made = false;
  const bool closed = Checked(SystemCall::kClose, path_, [&] {
    made = true;
    return ::CloseHandle(handle) != 0;
  });
  const DWORD error = ::GetLastError();
  if (!made) ::CloseHandle(handle);  // the seam failed it: the handle is still there to release
  if (!closed) Fail(static_cast<int>(error));
}

}  // namespace kirlat
