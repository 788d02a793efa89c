#pragma once

// The errors that the tests have the system call seam fail calls with, as the platform's own
// layer would meet them: errno values on POSIX, Windows' codes on Windows.

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#endif

namespace kirlat::testing::system_error {

#if defined(_WIN32)
inline constexpr int kIo = ERROR_IO_DEVICE;
inline constexpr int kDiskFull = ERROR_DISK_FULL;
inline constexpr int kFileTooLarge = ERROR_FILE_TOO_LARGE;
inline constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
inline constexpr int kNotPermitted = ERROR_ACCESS_DENIED;
inline constexpr int kExists = ERROR_ALREADY_EXISTS;
inline constexpr int kLockHeld = ERROR_LOCK_VIOLATION;
inline constexpr int kNotFound = ERROR_FILE_NOT_FOUND;
inline constexpr int kNoSecondNames = ERROR_INVALID_FUNCTION;  // a hard link on FAT
#else
inline constexpr int kIo = EIO;
inline constexpr int kDiskFull = ENOSPC;
inline constexpr int kFileTooLarge = EFBIG;
inline constexpr int kAccessDenied = EACCES;
inline constexpr int kNotPermitted = EPERM;
inline constexpr int kExists = EEXIST;
inline constexpr int kLockHeld = EWOULDBLOCK;
inline constexpr int kNotFound = ENOENT;
inline constexpr int kNoSecondNames = EPERM;  // a hard link on FAT
#endif

}  // namespace kirlat::testing::system_error
