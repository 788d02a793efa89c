#pragma once

#include <string>

#include "include/kirlat/convert.h"

namespace kirlat {

// The error numbers our messages are keyed on. They are the Windows codes that users of the
// original tool know from its messages ("I/O error 32"), so a failure reads the same here.
namespace error_number {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kNotSupported = 50;
inline constexpr int kInvalidParameter = 87;
inline constexpr int kBrokenPipe = 109;
inline constexpr int kDiskFull = 112;
inline constexpr int kAlreadyExists = 183;
inline constexpr int kFilenameTooLong = 206;
inline constexpr int kIoDevice = 1117;
inline constexpr int kTimeout = 1460;
inline constexpr int kCantResolveFilename = 1921;
}  // namespace error_number

std::string IoErrorMessage(int number);

// The one place where the system's errno becomes one of our error numbers. A missing entry is
// "File not found" when its folder exists, and "Invalid filename" when a folder of the path is
// missing; an errno without a counterpart is a general failure, and its IoError carries the
// system's words for it.
int ErrorNumberFromErrno(int err, const std::string& path);

[[noreturn]] void ThrowIoError(int err, const std::string& path);

}  // namespace kirlat
