#include "app/program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "app/conversion_run.h"
#include "app/exit_status.h"
#include "app/usage.h"
#include "app/whole_write.h"
#include "app/window_library.h"

namespace kirlat {

namespace {

// A write to a pipe whose reader has gone, or past the file size limit, then fails like any other
// file operation: a message and exit status 1 rather than a silent end by signal.
void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// What the user asked to see: a full disk or a closed output fails the run, as it would fail cat.
int Print(int fd, const std::string& text, int exitStatus) {
  if (WriteWhole(fd, text)) return exitStatus;
  WriteWhole(STDERR_FILENO, "kirlat: write error: " + std::string(std::strerror(errno)) + "\n");
  return exit_status::kConversionFailed;
}

// What each kind of command line does, to the exit status.
struct Run {
  int operator()(const OpenWindow& window) const { return RunWindowLibrary(window.files); }
  int operator()(const ShowHelp&) const { return Print(STDOUT_FILENO, HelpText(), exit_status::kSuccess); }
  int operator()(const ShowVersion&) const { return Print(STDOUT_FILENO, VersionText(), exit_status::kSuccess); }
  int operator()(const UsageError& error) const {
    WriteWhole(STDERR_FILENO, UsageErrorText(error.reason));
    return exit_status::kUsageError;
  }
  int operator()(const Conversion& conversion) const { return RunConversion(conversion); }
};

}  // namespace

int RunProgram(std::vector<std::string> arguments) { return RunCommandLine(ParseCommandLine(std::move(arguments))); }

int RunCommandLine(const CommandLine& commandLine) {
  IgnoreWriteSignals();
  return std::visit(Run(), commandLine);
}

}  // namespace kirlat
