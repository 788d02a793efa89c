#pragma once

#include <string>

#include <kirlat/convert.h>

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

// The IoError of a failed call on `path`, from the error the system reported for it: an errno, or
// on Windows its own code. Each platform maps its errors in one place.
[[noreturn]] void ThrowIoError(int systemError, const std::string& path);

}  // namespace kirlat
