#include "convert/files/ending_held_back.h"

#include <pthread.h>

#include <csignal>
#include <initializer_list>

namespace kirlat {

EndingHeldBack::EndingHeldBack() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingHeldBack::~EndingHeldBack() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kirlat
