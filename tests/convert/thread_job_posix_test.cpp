// A kept thread holds back the signals that end the program: they come to the thread that
// converts, which holds them back only while the document is replaced, never to a thread that
// waits for its next job while the names are in flux.

#include "convert/thread_job.h"

#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

namespace kirlat {
namespace {

TEST(ThreadJob, LeavesTheSignalsThatEndTheProgramToOtherThreads) {
  sigset_t held;
  sigemptyset(&held);
  { const ThreadJob job([&] { pthread_sigmask(SIG_BLOCK, nullptr, &held); }); }
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) EXPECT_TRUE(sigismember(&held, signal)) << signal;
}

}  // namespace
}  // namespace kirlat
