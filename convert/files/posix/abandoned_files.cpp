#include <fcntl.h>

#include "convert/files/file_system.h"
#include "convert/files/hidden_names.h"
#include "convert/files/posix/file_calls.h"

namespace kirlat {

// A file that a run holds is locked; one of ours that is to become a document's or a backup's
// holds the same content as that name, and is locked as well while that run lives.
void RemoveIfAbandoned(const std::string& path) {
  int error;
  File file = posix::TryOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, error);
  if (!file.IsOpen() || posix::TryLock(file, true) != 0) return;
  if (NameLeadsTo(path, file.Status(), false)) RemoveName(path);
}

}  // namespace kirlat
