/*
 * Holds one process-wide observer, which ObserveSystemCall tells of a call and its path, and gives
 * kinds of call readable names. The observer's answer goes back to the caller, or 0 when none is
 * set.
 */
#include "system_calls.h"

namespace kirlat {

namespace {
SystemCallObserver* observer = nullptr;
}

const char* SystemCallName(SystemCall call) {
  switch (call) {
    case SystemCall::kOpen: return "open";
    case SystemCall::kCreateUnnamed: return "create unnamed";
    case SystemCall::kStatus: return "status";
    case SystemCall::kLock: return "lock";
    case SystemCall::kRead: return "read";
    case SystemCall::kSeek: return "seek";
    case SystemCall::kWrite: return "write";
    case SystemCall::kSync: return "sync";
    case SystemCall::kSetOwner: return "set owner";
    case SystemCall::kSetMode: return "set mode";
    case SystemCall::kClose: return "close";
    case SystemCall::kRename: return "rename";
    case SystemCall::kLink: return "link";
    case SystemCall::kDelete: return "delete";
    case SystemCall::kSyncFolder: return "sync folder";
  }
  // Reached only by a value with no case above.
  return "?";
}

// The pointer is not owned, so the observer must outlive its use here; null turns observing off.
void SetSystemCallObserver(SystemCallObserver* newObserver) { observer = newObserver; }

int ObserveSystemCall(SystemCall call, const std::string& path) {
  return observer ? observer->BeforeCall(call, path) : 0;
}

}  // namespace kirlat
