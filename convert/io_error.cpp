/*
 * Turns the errno of a failed system call into an error number and throws it as an IoError, whose
 * message is made from that number alone, so the path is not in it.
 */
#include "io_error.h"

#include <sys/stat.h>

#include <cerrno>

#include "file_names.h"

namespace kirlat {

IoError::IoError(int number) : std::runtime_error(IoErrorMessage(number)), number_(number) {}

std::string IoErrorMessage(int number) {
  switch (number) {
    case error_number::kFileNotFound: return "File not found";
    case error_number::kPathNotFound: return "Invalid filename";
    case error_number::kTooManyOpenFiles: return "Too many open files";
    case error_number::kAccessDenied: return "File access denied";
    // Numbers without words of their own show as digits: ENOSPC becomes kDiskFull, which reads
    // "I/O error 112".
    default: return "I/O error " + std::to_string(number);
  }
}

namespace {

// stat follows symbolic links, so a link to a folder counts as one, while a folder that cannot be
// looked up, for whatever reason, counts as missing.
bool FolderExists(const std::string& path) {
  struct stat status;
  return ::stat(FolderOf(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

int ErrorNumberFromErrno(int err, const std::string& path) {
  using namespace error_number;
  switch (err) {
    case ENOENT: return FolderExists(path) ? kFileNotFound : kPathNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kNotEnoughMemory;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY: return kSharingViolation;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kDiskFull;
    case EEXIST:
    case ENOTEMPTY: return kAlreadyExists;
    case ENAMETOOLONG: return kFilenameTooLong;
    case EXDEV: return kNotSameDevice;
    case EINVAL: return kInvalidParameter;
    case EIO: return kIoDevice;
    case ELOOP: return kCantResolveFilename;
    // Adding the errno to the base keeps different unlisted errnos apart.
    default: return kUnmappedErrnoBase + err;
  }
}

void ThrowIoError(int err, const std::string& path) { throw IoError(ErrorNumberFromErrno(err, path)); }

}  // namespace kirlat
