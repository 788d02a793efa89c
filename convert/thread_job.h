#pragma once

#include <functional>

namespace kirlat {

struct KeptThread;

// A job run on a thread beside the caller's. The thread is kept once the job is done, waiting for
// the next one, for as long as the program runs: a later conversion finds it rather than starting
// one, and no thread ends while a conversion is under way, since a thread's end has the system's
// library tidy up after it, in code and memory of its own that the conversion would pay for.
class ThreadJob {
 public:
  // Starts `job`; a thread that cannot be had, for want of memory for its stack, say, is a memory
  // failure.
  explicit ThreadJob(std::function<void()> job);
  // Waits for the job's end.
  ~ThreadJob();
  ThreadJob(const ThreadJob&) = delete;
  ThreadJob& operator=(const ThreadJob&) = delete;

 private:
  KeptThread* thread_;
};

}  // namespace kirlat
