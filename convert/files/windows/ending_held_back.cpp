#include "convert/files/ending_held_back.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace kirlat {

namespace {

std::atomic<int> held{0};

// Called on a thread of its own when Ctrl+C, Ctrl+Break, a closed console or a logoff would end the
// program: it waits for the steps in hand to be done, then lets the system's own handler end it.
BOOL WINAPI WhenEnding(DWORD) {
  while (held.load() > 0) ::Sleep(1);
  return FALSE;
}

}  // namespace

EndingHeldBack::EndingHeldBack() {
  static std::once_flag installed;
  std::call_once(installed, [] { ::SetConsoleCtrlHandler(WhenEnding, TRUE); });
  ++held;
}

EndingHeldBack::~EndingHeldBack() { --held; }

void LeaveEndingsToOtherThreads() {}

}  // namespace kirlat
