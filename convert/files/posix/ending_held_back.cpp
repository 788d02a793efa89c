/*
 * Blocks four ending signals in the calling thread's mask, for a scope or until that thread
 * changes it. A blocked signal stays pending and is delivered once unblocked.
 */
#include "convert/files/ending_held_back.h"

#include <pthread.h>

#include <csignal>
#include <initializer_list>

namespace kirlat {

namespace {

sigset_t EndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
  return ending;
}

}  // namespace

EndingHeldBack::EndingHeldBack() {
  const sigset_t ending = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

// Restoring the saved mask, not unblocking the four, keeps an enclosing instance's block in force.
EndingHeldBack::~EndingHeldBack() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void LeaveEndingsToOtherThreads() {
  const sigset_t ending = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}

}  // namespace kirlat
