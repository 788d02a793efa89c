#pragma once

#include <string>

namespace kirlat {

// Every system call the file layer makes, by kind. Tests watch and fail them through the seam below.
enum class SystemCall {
  kOpen,
  kCreateUnnamed,
  kStatus,
  kLock,
  kRead,
  kReadAt,
  kSeek,
  kWrite,
  kSync,
  kStartWriteBack,
  kSetOwner,
  kSetMode,
  kAttribute,
  kClose,
  kRename,
  kLink,
  kDelete,
  kSyncFolder,
  kListFolder,
};

const char* SystemCallName(SystemCall call);

// A test seam in the manner of a mock of the POSIX layer: an installed observer sees each call
// before it is made, with the path it concerns, and may make that one call fail with an errno.
class SystemCallObserver {
 public:
  virtual ~SystemCallObserver() = default;
  // Returns 0 to let the call go ahead, or the errno the call must fail with.
  virtual int BeforeCall(SystemCall call, const std::string& path) = 0;
};

// Installs an observer for the calls that follow; nullptr removes it. Not for production code. An
// observer that returns EINTR has the call interrupted once: the file layer then makes it again.
void SetSystemCallObserver(SystemCallObserver* observer);

// 0 when the call may go ahead, else the errno the observer chose.
int ObserveSystemCall(SystemCall call, const std::string& path);

}  // namespace kirlat
