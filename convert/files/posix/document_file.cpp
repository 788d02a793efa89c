#include "convert/files/document_file.h"

#include <fcntl.h>

#include <cerrno>

#include "convert/files/error_numbers.h"
#include "convert/files/file_system.h"
#include "convert/files/posix/file_calls.h"

namespace kirlat {

File OpenDocumentFile(const std::string& path) {
  // O_NONBLOCK so that a FIFO cannot hang the open; it changes nothing for a regular file. A link
  // would be replaced by a file and its target left unconverted: it is refused, naming the target.
  int error;
  File document = posix::TryOpen(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW, 0, error);
  if (!document.IsOpen()) {
    if (error == ELOOP)
      if (const std::string target = LinkTarget(path); !target.empty()) throw SymbolicLinkError(target);
    ThrowIoError(error, path);
  }
  if (document.Status().kind != FileKind::kRegular) throw IoError(error_number::kAccessDenied);
  if (const int lockError = posix::TryLock(document, true)) ThrowIoError(lockError, path);
  return document;
}

bool HeldByAnother(const std::string& path) {
  int error;
  File file = posix::TryOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, error);
  return file.IsOpen() && posix::TryLock(file, false) == EWOULDBLOCK;
}

}  // namespace kirlat
