#include "convert/thread_job.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <kirlat/convert.h>

#include "convert/files/ending_held_back.h"
#include "convert/files/error_numbers.h"

namespace kirlat {

// A thread and the job it is given, one at a time.
struct KeptThread {
  std::mutex mutex;
  std::condition_variable wakes;  // the thread, for a job; the job's owner, for its end
  std::function<void()> job;
  bool done = false;
};

namespace {

// The kept threads that have no job, with room for all of them, so that a job's end can always put
// its thread back. Never destroyed: the threads wait in it while the program ends.
struct Idle {
  std::mutex mutex;
  std::vector<KeptThread*> threads;
  std::size_t started = 0;  // or tried: the room is reserved before a thread is started
};

Idle& IdleThreads() {
  static Idle* const idle = new Idle;
  return *idle;
}

// The life of a kept thread: one job after another.
void Serve(KeptThread& thread) {
  LeaveEndingsToOtherThreads();
  std::unique_lock lock(thread.mutex);
  for (;;) {
    thread.wakes.wait(lock, [&] { return thread.job != nullptr; });
    std::function<void()> job = std::exchange(thread.job, nullptr);
    lock.unlock();
    job();
    job = nullptr;  // before the owner hears of the end: what it holds may be the owner's
    lock.lock();
    thread.done = true;
    thread.wakes.notify_all();
  }
}

// An idle kept thread, or a new one. The system refuses a thread for want of memory for its stack,
// or of its own resources for one: to the user both are the memory failure that ends the
// conversion, as a buffer that cannot be had.
KeptThread* ThreadForAJob() {
  Idle& idle = IdleThreads();
  {
    const std::lock_guard lock(idle.mutex);
    if (!idle.threads.empty()) {
      KeptThread* const thread = idle.threads.back();
      idle.threads.pop_back();
      return thread;
    }
    idle.threads.reserve(++idle.started);
  }
  auto thread = std::make_unique<KeptThread>();
  try {
    std::thread([kept = thread.get()] { Serve(*kept); }).detach();
  } catch (const std::system_error&) {
    throw IoError(error_number::kNotEnoughMemory);
  }
  return thread.release();
}

}  // namespace

ThreadJob::ThreadJob(std::function<void()> job) : thread_(ThreadForAJob()) {
  const std::lock_guard lock(thread_->mutex);
  thread_->job = std::move(job);
  thread_->done = false;
  thread_->wakes.notify_all();
}

ThreadJob::~ThreadJob() {
  {
    std::unique_lock lock(thread_->mutex);
    thread_->wakes.wait(lock, [this] { return thread_->done; });
  }
  Idle& idle = IdleThreads();
  const std::lock_guard lock(idle.mutex);
  idle.threads.push_back(thread_);
}

}  // namespace kirlat
