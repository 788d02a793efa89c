#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "convert/files/system_calls.h"

namespace kirlat::testing {

struct ObservedCall {
  SystemCall call;
  std::string path;
};

// The `occurrence`-th call (counted from 1) of one kind on one path, made to fail with `error`.
struct CallFailure {
  SystemCall call;
  std::string path;
  int occurrence;
  int error;
};

// Watches the file layer for as long as it lives: records every system call in order, and makes
// at most one chosen call fail with a chosen errno. The calls of a conversion's two threads are
// taken one at a time.
class SystemCallScript : public SystemCallObserver {
 public:
  explicit SystemCallScript(std::optional<CallFailure> failure = std::nullopt) : failure_(std::move(failure)) {
    SetSystemCallObserver(this);
  }
  ~SystemCallScript() override { SetSystemCallObserver(nullptr); }
  SystemCallScript(const SystemCallScript&) = delete;
  SystemCallScript& operator=(const SystemCallScript&) = delete;

  // Every call of one kind fails with `error`, e.g. where a file system lacks a feature.
  void FailEvery(SystemCall call, int error) { always_ = {call, error}; }

  // Runs before each call is made, e.g. to look at a file at that moment.
  void OnEachCall(std::function<void(SystemCall, const std::string&)> hook) { hook_ = std::move(hook); }

  int BeforeCall(SystemCall call, const std::string& path) override {
    const std::lock_guard lock(mutex_);
    calls_.push_back({call, path});
    if (hook_) hook_(call, path);
    if (always_ && always_->first == call) return always_->second;
    if (!failure_ || call != failure_->call || path != failure_->path || ++seen_ != failure_->occurrence) return 0;
    failed_ = true;
    return failure_->error;
  }

  bool Failed() const { return failed_; }
  const std::vector<ObservedCall>& Calls() const { return calls_; }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The place in Calls() of the `occurrence`-th call of a kind on a path; kNone if there is none.
  std::size_t IndexOf(SystemCall call, const std::string& path, int occurrence = 1) const {
    for (std::size_t i = 0; i < calls_.size(); ++i)
      if (calls_[i].call == call && calls_[i].path == path && --occurrence == 0) return i;
    return kNone;
  }

  // The place of the last call of a kind on a path; kNone if there is none.
  std::size_t LastIndexOf(SystemCall call, const std::string& path) const {
    for (std::size_t i = calls_.size(); i-- > 0;)
      if (calls_[i].call == call && calls_[i].path == path) return i;
    return kNone;
  }

 private:
  std::mutex mutex_;
  std::optional<CallFailure> failure_;
  std::optional<std::pair<SystemCall, int>> always_;
  std::function<void(SystemCall, const std::string&)> hook_;
  std::vector<ObservedCall> calls_;
  int seen_ = 0;
  bool failed_ = false;
};

}  // namespace kirlat::testing
