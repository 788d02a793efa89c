#include "app/file_lookup.h"

#include <windows.h>

#include <cstring>

#include "app/windows/utf16.h"

namespace kirlat {

namespace {

// A handle that only asks about the file: no access to its content, and every sharing allowed, so
// that it stands in the way of no conversion, another run's or this one's.
class QueryHandle {
 public:
  explicit QueryHandle(const std::string& name)
      : handle_(::CreateFileW(Utf16Of(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
  QueryHandle(const QueryHandle&) = delete;
  QueryHandle& operator=(const QueryHandle&) = delete;
  ~QueryHandle() {
    if (IsOpen()) ::CloseHandle(handle_);
  }

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::uint64_t Joined(DWORD high, DWORD low) { return static_cast<std::uint64_t>(high) << 32 | low; }


}  // namespace

// FILE_ID_INFO's 128-bit number first: on ReFS the 64-bit index of the older call can be the same
// for two files. FAT has no FILE_ID_INFO, and there the older call's index is the file's.
std::optional<FoundFile> LookUpFile(const std::string& name) {
  const QueryHandle file(name);
  BY_HANDLE_FILE_INFORMATION information;
  if (!file.IsOpen() || !::GetFileInformationByHandle(file.Get(), &information)) return std::nullopt;
  const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  FILE_ID_INFO id;
  if (::GetFileInformationByHandleEx(file.Get(), FileIdInfo, &id, sizeof id)) {
    std::uint64_t number[2];
    std::memcpy(number, id.FileId.Identifier, sizeof number);
    return FoundFile{{id.VolumeSerialNumber, number[1], number[0]}, folder};
  }
  return FoundFile{{information.dwVolumeSerialNumber, 0, Joined(information.nFileIndexHigh, information.nFileIndexLow)},
                   folder};
}

}  // namespace kirlat
