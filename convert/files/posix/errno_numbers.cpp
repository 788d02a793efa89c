/*
 * Maps an errno to an error number and throws it as an IoError. The path matters for ENOENT alone,
 * where a look at its folder tells a missing file from a missing folder.
 */
#include "convert/files/posix/errno_numbers.h"

#include <cerrno>
#include <cstring>

#include "convert/files/error_numbers.h"
#include "convert/files/file_names.h"
#include "convert/files/file_system.h"

namespace kirlat {

namespace {

// For "a/b.tex" this asks about "a/", for "b.tex" about "."; a link to a folder counts as one.
bool FolderExists(const std::string& path) {
  const auto status = StatusOf(FolderOf(path), true);
  return status && status->kind == FileKind::kFolder;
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
    // A lock that another open file holds arrives here as EWOULDBLOCK, since locks are tried
    // without waiting.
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
    case EPIPE: return kBrokenPipe;
    case EIO: return kIoDevice;
    case ELOOP: return kCantResolveFilename;
    case EBADF: return kInvalidHandle;
    case EOPNOTSUPP:
    case ENOSYS: return kNotSupported;
    case ETIMEDOUT: return kTimeout;
    default: return kGeneralFailure;
  }
}

void ThrowIoError(int err, const std::string& path) {
  const int number = ErrorNumberFromErrno(err, path);
  // The general number no longer tells which errno it was, so the system's text goes along for
  // Words() to show.
  if (number == error_number::kGeneralFailure) throw IoError(number, std::strerror(err));
  throw IoError(number);
}

}  // namespace kirlat
