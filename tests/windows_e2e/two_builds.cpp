/*
 * Runs one build's program in a temporary folder and gathers what can be compared between builds
 * into an Outcome. RunOn fills the folder with Make, starts the command from CommandOf and reads
 * the folder back with Snapshot. RunThroughPipes puts the same command between two pipes and
 * leaves the file map empty.
 */
#include "tests/windows_e2e/two_builds.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/shown_bytes.h"

namespace kirlat::testing {

namespace {

const std::string& WindowsProgram() {
  // Looked up at the first Windows command and then kept; if the lookup throws, the next call
  // tries again.
  static const std::string program = [] {
    const char* path = std::getenv("KIRLAT_WINDOWS_PROGRAM");
    if (!path || !*path || !std::filesystem::exists(path))
      throw std::runtime_error("KIRLAT_WINDOWS_PROGRAM names no kirlat.com (windows.sh sets it)");
    return std::string(path);
  }();
  return program;
}

Outcome OutcomeOf(const ChildResult& run, Files files) {
  return {run.exitStatus, run.signal, run.output, run.errors, std::move(files)};
}

}  // namespace

Arguments CommandOf(Build build, const Arguments& arguments) {
  // Only the chosen branch is evaluated, so Linux runs need no KIRLAT_WINDOWS_PROGRAM.
  Arguments command = build == Build::kLinux ? Arguments{KIRLAT_PROGRAM} : Arguments{KIRLAT_WINE_RUN, WindowsProgram()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

void Make(const TempFolder& folder, const Files& files) {
  for (const auto& [name, content] : files) {
    const std::filesystem::path path = PathOf(folder / name);
    // A file gets its parent folders: "texts/1.tex" makes "texts", which Snapshot then lists as an
    // entry of its own.
    std::filesystem::create_directories(content == kFolder ? path : path.parent_path());
    if (content != kFolder) folder.Write(name, content);
  }
}

Files Snapshot(const TempFolder& folder) {
  Files files;
  const std::filesystem::path root = PathOf(folder.Path());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // Names are relative to the root, so runs in different temporary folders can compare equal.
    const std::string name = Utf8Of(entry.path().lexically_relative(root));
    files[name] = entry.is_directory() ? kFolder : ReadFile(Utf8Of(entry.path()));
  }
  return files;
}

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "exit status " << (outcome.exitStatus ? std::to_string(*outcome.exitStatus) : "none")
       << ", signal " << outcome.signal << ", stdout " << Shown(outcome.output) << ", stderr "
       << Shown(outcome.errors) << ", files {";
  for (const auto& [name, content] : outcome.files) *out << " " << name << ": " << Shown(content);
  *out << " }";
}

Outcome RunOn(Build build, const Files& before, const Arguments& arguments, ChildOptions options) {
  const TempFolder folder;
  Make(folder, before);
  // Replaces any folder the caller set; the other options stay.
  options.folder = folder.Path();
  const ChildResult run = RunChild(CommandOf(build, arguments), options);
  return OutcomeOf(run, Snapshot(folder));
}

Outcome RunThroughPipes(Build build, const Arguments& arguments, const std::string& input) {
  const TempFolder streams;
  streams.Write("input", input);
  // The program between two cats, each end a pipe; its own exit status is the pipeline's middle one.
  Arguments command = {"/bin/bash", "-c", R"(cat "$1" | "${@:3}" | cat > "$2"; exit "${PIPESTATUS[1]}")", "bash",
                       streams / "input", streams / "output"};
  const Arguments program = CommandOf(build, arguments);
  // These words become $3 onwards in the script, after the input and output paths; the quoted
  // "${@:3}" keeps spaces and wildcards in them intact.
  command.insert(command.end(), program.begin(), program.end());
  ChildOptions options;
  options.folder = streams.Path();
  const ChildResult run = RunChild(command, options);
  // The signal is that of bash: a program killed by signal 11 shows here as exit status 139.
  return {run.exitStatus, run.signal, streams.Read("output"), run.errors, {}};
}

}  // namespace kirlat::testing
