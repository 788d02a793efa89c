// The jobs run beside the caller: on a thread of their own, waited for at their end, the thread
// kept for the next job, and a job started while another is under way on a thread of its own.

#include "convert/thread_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kirlat {
namespace {

TEST(ThreadJob, RunsBesideTheCallerAndIsWaitedForAtItsEnd) {
  std::thread::id ranOn;
  std::atomic<bool> done = false;
  {
    const ThreadJob job([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ranOn = std::this_thread::get_id();
      done = true;
    });
  }
  EXPECT_TRUE(done);
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(ThreadJob, KeepsItsThreadForTheNextJob) {
  std::thread::id first, second;
  { const ThreadJob job([&] { first = std::this_thread::get_id(); }); }
  { const ThreadJob job([&] { second = std::this_thread::get_id(); }); }
  EXPECT_EQ(first, second);
}

// As when a conversion runs inside another's step: the inner job cannot wait for the outer's thread.
TEST(ThreadJob, AJobStartedWhileAnotherIsUnderWayHasAThreadOfItsOwn) {
  std::thread::id outer, inner;
  {
    const ThreadJob job([&] {
      outer = std::this_thread::get_id();
      const ThreadJob nested([&] { inner = std::this_thread::get_id(); });
    });
  }
  EXPECT_NE(outer, inner);
  EXPECT_NE(inner, std::thread::id());
}

}  // namespace
}  // namespace kirlat
