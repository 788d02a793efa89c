/*
 * Holds the one observer of the whole process and asks it about a call before the call is made.
 * With none installed the answer is 0, and the call goes ahead.
 */
#include "convert/files/system_calls.h"

#include <atomic>

namespace kirlat {

namespace {
// Atomic, for the filters' second thread.
std::atomic<SystemCallObserver*> observer = nullptr;
}

const char* SystemCallName(SystemCall call) {
  switch (call) {
    case SystemCall::kOpen: return "open";
    case SystemCall::kCreateUnnamed: return "create unnamed";
    case SystemCall::kStatus: return "status";
    case SystemCall::kLock: return "lock";
    case SystemCall::kRead: return "read";
    case SystemCall::kReadAt: return "pread";
    case SystemCall::kSeek: return "seek";
    case SystemCall::kWrite: return "write";
    case SystemCall::kSync: return "sync";
    case SystemCall::kStartWriteBack: return "start write-back";
    case SystemCall::kSetOwner: return "set owner";
    case SystemCall::kSetMode: return "set mode";
    case SystemCall::kAttribute: return "extended attribute";
    case SystemCall::kClose: return "close";
    case SystemCall::kRename: return "rename";
    case SystemCall::kLink: return "link";
    case SystemCall::kDelete: return "delete";
    case SystemCall::kSyncFolder: return "sync folder";
    case SystemCall::kListFolder: return "list folder";
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn of a kind
  // left out above.
  return "?";
}

// The observer stays the caller's to delete, and a thread that loaded it earlier may still be
// inside BeforeCall when this returns.
void SetSystemCallObserver(SystemCallObserver* newObserver) { observer.store(newObserver, std::memory_order_release); }

int ObserveSystemCall(SystemCall call, const std::string& path) {
  SystemCallObserver* const current = observer.load(std::memory_order_acquire);
  return current ? current->BeforeCall(call, path) : 0;
}

}  // namespace kirlat
