#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace kirlat::testing {

// How a child is started. It runs without a display unless `environment` gives one, with stdin on
// /dev/null unless `input` is given, and stdout and stderr captured.
struct ChildOptions {
  std::string folder = ".";                   // the child's current folder
  bool unprivileged = false;                  // as user and group 65534 (nobody), when we are root
  std::optional<long long> fileSizeLimit;     // RLIMIT_FSIZE, with SIGXFSZ as the child leaves it
  std::optional<long long> addressSpaceLimit; // RLIMIT_AS, in bytes
  bool traced = false;                        // stopped at its first instruction, for SyscallTracer
  std::vector<std::string> environment;       // "NAME=value" entries added to ours
  std::optional<std::string> input;           // what the child reads on stdin
  bool outputReaderGone = false;              // stdout a pipe whose reading end is already closed
  bool inputClosed = false;                   // no stdin at all: descriptor 0 not open
  bool outputClosed = false;                  // no stdout: descriptor 1 not open
  std::optional<std::string> inputAndOutput;  // the file at this path as stdin and, appended to, stdout
  std::optional<std::string> outputPath;      // stdout written to this path (/dev/full, say)
  std::optional<std::string> preload;         // a library loaded into the child before all others
};

struct ChildResult {
  std::optional<int> exitStatus;  // empty when a signal ended it
  int signal = 0;
  std::string output;             // what it wrote to stdout
  std::string errors;             // what it wrote to stderr
  long maxResidentKiB = 0;
  bool timedOut = false;          // killed by Wait for running too long

  bool Succeeded() const { return exitStatus == 0; }
  bool Killed() const { return signal != 0; }
};

class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t Pid() const { return pid_; }
  void Kill(int signal = SIGKILL);
  // Waits for its end; a child still running after `limit` is killed and marked timed out.
  ChildResult Wait(std::chrono::milliseconds limit = std::chrono::seconds(120));

  // For a tracer: waits for the child's next stop or its end (which is then kept for Wait).
  // Returns the wait status.
  int NextEvent();

 private:
  // Takes the child's status if it has ended; with `block`, waits for its next event first.
  bool Reap(bool block, int& status);

  pid_t pid_ = -1;
  int outputFd_ = -1;
  int errorsFd_ = -1;
  bool reaped_ = false;
  int finalStatus_ = 0;
  long maxResidentKiB_ = 0;
};

// Runs a child to its end.
ChildResult RunChild(const std::vector<std::string>& arguments, const ChildOptions& options = {},
                     std::chrono::milliseconds limit = std::chrono::seconds(120));

// Whether children can be traced here (some containers forbid ptrace).
bool TracingAvailable();

// Drives a traced child from system call to system call, and kills it on entry to one of them, so
// that it dies with exactly the calls before that one done.
class SyscallTracer {
 public:
  struct Call {
    long number;
    std::string path;  // the file an open names; empty for other calls
  };

  explicit SyscallTracer(ChildProcess& child);
  // The system calls the child enters until it ends, in order, but those that manage memory.
  std::vector<Call> RecordAll();
  // Lets the child make its system calls up to the first open of `path`, and `count` more from that
  // one on, not counting those that manage memory, then kills it on entry to the next one. False
  // when it ended first. Counted from the open rather than from the start, since what comes before
  // it (loading, the sanitizers' reads of the process's memory map) varies from run to run.
  bool KillBeforeCall(const std::string& path, std::size_t count);

 private:
  // Resumes the child up to its next system call entry; false when it has ended.
  bool NextEntry(Call& call);
  // The same, up to the next call that does not manage memory.
  bool NextCountedEntry(Call& call);
  std::string ReadString(unsigned long long address) const;

  ChildProcess& child_;
  int pendingSignal_ = 0;
};

}  // namespace kirlat::testing
