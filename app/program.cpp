#include "app/program.h"

#include <unistd.h>

#include <utility>

#include "app/conversion_run.h"
#include "app/exit_status.h"
#include "app/process_setup.h"
#include "app/usage.h"
#include "app/whole_write.h"
#include "app/window_library.h"

namespace kirlat {

namespace {

// What the user asked to see: a full disk or a closed output fails the run, as it would fail cat.
int Print(int fd, const std::string& text, int exitStatus) {
  if (WriteWhole(fd, text)) return exitStatus;
  WriteWhole(STDERR_FILENO, "kirlat: write error: " + WriteFailureWords() + "\n");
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
  SetUpProcess();
  return std::visit(Run(), commandLine);
}

}  // namespace kirlat
