#pragma once

#include <cerrno>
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

// A test seam in the manner of a mock of the platform's layer: an installed observer sees each call
// before it is made, with the path it concerns, and may make that one call fail with the error the
// system would report, an errno or on Windows its own code.
class SystemCallObserver {
 public:
  virtual ~SystemCallObserver() = default;
  // Returns 0 to let the call go ahead, or the error the call must fail with.
  virtual int BeforeCall(SystemCall call, const std::string& path) = 0;
};

// What an observer returns to have the call interrupted once, as a signal interrupts it on POSIX:
// the file layer then makes it again. Windows interrupts no call so; its layer makes it at once.
#if defined(_WIN32)
inline constexpr int kInterrupted = -1;
#else
inline constexpr int kInterrupted = EINTR;
#endif

// Installs an observer for the calls that follow; nullptr removes it. Not for production code.
void SetSystemCallObserver(SystemCallObserver* observer);

// 0 when the call may go ahead, else the error the observer chose.
int ObserveSystemCall(SystemCall call, const std::string& path);

}  // namespace kirlat
