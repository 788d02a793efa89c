/*
 * Runs a program as a child process with its stdout and stderr caught in memory files, and steps a
 * traced child from one system call to the next. The ChildProcess constructor prepares
 * descriptors, arguments and environment, then forks; StartChild applies the options in the child
 * and execs. Reap is the one place that takes the child's status, and it keeps the final one for
 * Wait and the destructor. SyscallTracer resumes the same child through ptrace and learns of its
 * stops from NextEvent, so an end it meets is already stored when Wait is called.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kirlat::testing {

namespace {

constexpr uid_t kNobody = 65534;

// The caller's entries go in ahead of the inherited ones, so a lookup that takes the first match
// finds the caller's value when a name occurs twice.
std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
  std::vector<std::string> environment = options.environment;
  std::string sanitizerOptions = "ASAN_OPTIONS=";
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // The colon lets more options be appended: an inherited "ASAN_OPTIONS=a=1" becomes
    // "ASAN_OPTIONS=a=1:detect_leaks=0:" for a traced child.
    if (text.starts_with("ASAN_OPTIONS="))
      sanitizerOptions = text + ":";
    else if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") &&
             !text.starts_with("QT_QPA_PLATFORM=") && !(options.preload && text.starts_with("LD_PRELOAD=")))
      environment.push_back(text);
  }
  // A sanitized program's leak check refuses to run under a tracer, and would fail the run; and
  // its run-time, which would come first, refuses a library preloaded before it.
  if (options.traced) sanitizerOptions += "detect_leaks=0:";
  if (options.preload) {
    environment.push_back("LD_PRELOAD=" + *options.preload);
    sanitizerOptions += "verify_asan_link_order=0:";
  }
  environment.push_back(sanitizerOptions);
  return environment;
}

// The pointers lead into the strings' own storage, so `texts` must outlive them and stay unchanged
// until the exec. The closing null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(const ChildOptions& options, int inputFd, int outputFd, int errorsFd, char** argv,
                             char** envp) {
  // These paths are opened before the chdir below, so relative ones are taken from the parent's
  // current folder, while a relative argv[0] is looked up from the child's. When both options are
  // set, `outputPath` wins for stdout.
  if (options.inputAndOutput) inputFd = outputFd = ::open(options.inputAndOutput->c_str(), O_RDWR | O_APPEND);
  if (options.outputPath) outputFd = ::open(options.outputPath->c_str(), O_WRONLY);
  if (inputFd < 0) inputFd = ::open("/dev/null", O_RDONLY);
  // Status 126 means that the preparation failed, 127 that the exec did.
  if (outputFd < 0) ::_exit(126);
  if (inputFd < 0 || ::dup2(inputFd, 0) < 0 || ::dup2(outputFd, 1) < 0 || ::dup2(errorsFd, 2) < 0 ||
      ::chdir(options.folder.c_str()) != 0)
    ::_exit(126);
  // Closed only after the dup2 calls, which would otherwise fill the descriptor again.
  if (options.inputClosed) ::close(0);
  if (options.outputClosed) ::close(1);
  if (options.fileSizeLimit) {
    const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit), static_cast<rlim_t>(*options.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  if (options.addressSpaceLimit) {
    const auto bytes = static_cast<rlim_t>(*options.addressSpaceLimit);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
  }
  // The user is changed last: once it is no longer root, the process may not change its groups.
  if (options.unprivileged && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
       ::setresuid(kNobody, kNobody, kNobody) != 0))
    ::_exit(126);
  if (options.traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

// What the child wrote to one of its memory files.
std::string Content(int fd) {
  std::string content;
  char buffer[4096];
  // pread keeps an offset of its own, since the child's writes moved the one shared with this
  // descriptor to the end of the file.
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n <= 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  return content;
}

// A memory file that holds `bytes`, to be read from its start.
int InputFile(const std::string& bytes) {
  // The child shares this descriptor's offset, which the write leaves behind the last byte.
  // Without the seek back, its first read would report end of file.
  const int fd = ::memfd_create("stdin", MFD_CLOEXEC);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::lseek(fd, 0, SEEK_SET) != 0)
    throw std::runtime_error("cannot make the child's input");
  return fd;
}

// The writing end of a pipe nobody reads any more: every write to it fails with EPIPE.
int PipeWithoutReader() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  ::close(ends[0]);
  return ends[1];
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options) {
  // Close-on-exec drops these descriptors in the child, but the copies dup2 makes as 0, 1 and 2 do
  // not inherit the flag and stay open.
  outputFd_ = ::memfd_create("stdout", MFD_CLOEXEC);
  errorsFd_ = ::memfd_create("stderr", MFD_CLOEXEC);
  if (outputFd_ < 0 || errorsFd_ < 0) throw std::runtime_error("memfd_create failed");
  const int inputFd = options.input ? InputFile(*options.input) : -1;
  const int childOutputFd = options.outputReaderGone ? PipeWithoutReader() : outputFd_;
  // Everything that allocates memory is done before the fork, because the child may not allocate
  // between fork and exec.
  std::vector<std::string> argvTexts = arguments;
  std::vector<std::string> envTexts = ChildEnvironment(options);
  std::vector<char*> argv = Pointers(argvTexts);
  std::vector<char*> envp = Pointers(envTexts);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) StartChild(options, inputFd, childOutputFd, errorsFd_, argv.data(), envp.data());
  if (inputFd >= 0) ::close(inputFd);
  // The memory file must stay open here, as Wait reads the output from it; only a pipe end is
  // given up.
  if (childOutputFd != outputFd_) ::close(childOutputFd);
  if (options.traced) {
    // The child stops with SIGTRAP once its exec has succeeded.
    if (!WIFSTOPPED(NextEvent())) throw std::runtime_error("traced child did not stop");
    ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  }
}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    Kill();
    // A traced child may report a stop before its end, so one wait may not be enough.
    for (int status; !Reap(true, status);) {
    }
  }
  ::close(outputFd_);
  ::close(errorsFd_);
}

void ChildProcess::Kill(int signal) { ::kill(pid_, signal); }

bool ChildProcess::Reap(bool block, int& status) {
  rusage usage{};
  pid_t done;
  do {
    done = ::wait4(pid_, &status, (block ? 0 : WNOHANG) | __WALL, &usage);
  } while (done < 0 && errno == EINTR);
  if (done < 0) throw std::runtime_error("wait4 failed");
  // False covers two cases: nothing to report yet (0 from a call that does not block), or a stop,
  // which `status` then describes.
  if (done == 0 || !(WIFEXITED(status) || WIFSIGNALED(status))) return false;
  reaped_ = true;
  finalStatus_ = status;
  maxResidentKiB_ = usage.ru_maxrss;
  return true;
}

// Not to be called once the child has been reaped: wait4 would find no child and Reap would throw.
int ChildProcess::NextEvent() {
  int status;
  Reap(true, status);
  return status;
}

ChildResult ChildProcess::Wait(std::chrono::milliseconds limit) {
  ChildResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // `reaped_` is tested first because a tracer may have taken the end already. Nothing here
  // resumes a traced child, so one left stopped stays so until the limit kills it.
  for (int status; !reaped_ && !Reap(false, status);) {
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      Kill();
      while (!Reap(true, status)) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (WIFEXITED(finalStatus_)) result.exitStatus = WEXITSTATUS(finalStatus_);
  if (WIFSIGNALED(finalStatus_)) result.signal = WTERMSIG(finalStatus_);
  result.maxResidentKiB = maxResidentKiB_;
  result.output = Content(outputFd_);
  result.errors = Content(errorsFd_);
  return result;
}

ChildResult RunChild(const std::vector<std::string>& arguments, const ChildOptions& options,
                     std::chrono::milliseconds limit) {
  ChildProcess child(arguments, options);
  return child.Wait(limit);
}

bool TracingAvailable() {
  // Tried once per process, on a real child; an exception on the way counts as no.
  static const bool available = [] {
    ChildOptions options;
    options.traced = true;
    try {
      ChildProcess child({"/bin/true"}, options);
      SyscallTracer tracer(child);
      const bool traced = !tracer.RecordAll().empty();
      return traced && child.Wait().Succeeded();
    } catch (const std::exception&) {
      return false;
    }
  }();
  return available;
}

// Keeps only a reference: the child must outlive the tracer and have been started with `traced`.
SyscallTracer::SyscallTracer(ChildProcess& child) : child_(child) {}

std::string SyscallTracer::ReadString(unsigned long long address) const {
  const int memory = ::open(("/proc/" + std::to_string(child_.Pid()) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (memory < 0) return {};
  char buffer[4096];
  // A read may come up short where mapped memory ends; what arrived is used up to its first null,
  // so a longer text is cut at 4096 bytes.
  const ssize_t n = ::pread(memory, buffer, sizeof buffer, static_cast<off_t>(address));
  ::close(memory);
  return n > 0 ? std::string(buffer, strnlen(buffer, static_cast<std::size_t>(n))) : std::string();
}

bool SyscallTracer::NextEntry(Call& call) {
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, child_.Pid(), nullptr, pendingSignal_) != 0) return false;
    pendingSignal_ = 0;
    const int status = child_.NextEvent();
    if (!WIFSTOPPED(status)) return false;
    // PTRACE_O_TRACESYSGOOD marks system call stops with bit 0x80: SIGTRAP is 5, so they show as
    // 133 and cannot be confused with a real SIGTRAP.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pendingSignal_ = WSTOPSIG(status);  // an ordinary signal: deliver it on resuming
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child_.Pid(), sizeof info, &info) <= 0) return false;
    // The child stops on leaving a call as well; those stops fall through and the loop resumes it.
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      call.number = static_cast<long>(info.entry.nr);
      call.path.clear();
      // openat takes a folder descriptor first and the path second; open has the path first.
      if (call.number == SYS_openat) call.path = ReadString(info.entry.args[1]);
#ifdef SYS_open
      if (call.number == SYS_open) call.path = ReadString(info.entry.args[0]);
#endif
      return true;
    }
  }
}

namespace {

// Calls that map, unmap or advise on memory: a memory allocator makes them when it likes (the
// sanitizers' releases memory on a timer, so a slower run makes more), and they touch no file, so
// a kill before one shows nothing that a kill before the next file call does not.
bool ManagesMemory(long number) {
  switch (number) {
    case SYS_mmap:
    case SYS_munmap:
    case SYS_mremap:
    case SYS_mprotect:
    case SYS_madvise:
    case SYS_brk:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool SyscallTracer::NextCountedEntry(Call& call) {
  while (NextEntry(call))
    if (!ManagesMemory(call.number)) return true;
  return false;
}

std::vector<SyscallTracer::Call> SyscallTracer::RecordAll() {
  std::vector<Call> calls;
  for (Call call; NextCountedEntry(call);) calls.push_back(call);
  return calls;
}

bool SyscallTracer::KillBeforeCall(const std::string& path, std::size_t count) {
  Call call;
  // Paths are compared as the child passed them, with no resolving, so `path` must be spelled the
  // same way.
  do {
    if (!NextCountedEntry(call)) return false;
  } while (call.path != path);
  // With `count` 0 the child dies on entry to the open itself, which is not carried out. With 2,
  // the open and the next counted call are done, and it dies entering the one after.
  for (std::size_t made = 0; made < count; ++made)
    if (!NextCountedEntry(call)) return false;
  child_.Kill();
  return true;
}

}  // namespace kirlat::testing
