#include <windows.h>

#include <filesystem>

#include "frame_checks.h"

namespace kirlat::testing {

// A handle that shares nothing cannot be had while any other handle on the file is open, whatever
// its share modes; the conversion's lock lies past the file's end, and is asked for there.
void ExpectNothingHeldIn(const TempFolder& folder, const std::vector<std::string>& names) {
  std::vector<HANDLE> held;
  for (const auto& name : names) {
    const std::filesystem::path path = PathOf(folder / name);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) continue;
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
    // Two names of one file: its first name holds it already, and it is one file.
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION && !held.empty()) continue;
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << name << " is still open: error " << ::GetLastError();
    if (handle == INVALID_HANDLE_VALUE) continue;
    held.push_back(handle);
    OVERLAPPED where{};
    where.Offset = 0xFFFFFFFE;
    where.OffsetHigh = 0x7FFFFFFF;
    EXPECT_TRUE(::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where))
        << name << " is still locked";
  }
  for (const HANDLE handle : held) ::CloseHandle(handle);
}

}  // namespace kirlat::testing
