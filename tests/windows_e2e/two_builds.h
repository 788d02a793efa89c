#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {

// kirlat.com, the console program of the Windows build, run under Wine (tools/windows/wine-run.sh),
// and the Linux build's program, which it must match: the same input gives the same bytes, backups
// and messages.
enum class Build { kLinux, kWindows };

using Arguments = std::vector<std::string>;

// The command that starts the build's program with the arguments. The Windows build's program is
// named by KIRLAT_WINDOWS_PROGRAM, which windows.sh sets; without it the tests cannot run.
Arguments CommandOf(Build build, const Arguments& arguments);

// A folder's content: each path in it, "/" between folders, with its bytes; "<folder>" for a folder.
using Files = std::map<std::string, std::string>;
inline constexpr const char* kFolder = "<folder>";

void Make(const TempFolder& folder, const Files& files);
Files Snapshot(const TempFolder& folder);

// What a run shows a script: its exit status, what it wrote, and its folder afterwards.
struct Outcome {
  std::optional<int> exitStatus;
  int signal = 0;
  std::string output;
  std::string errors;
  Files files;

  bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* out);

// The build's program with the arguments in a folder of its own that holds `before`.
Outcome RunOn(Build build, const Files& before, const Arguments& arguments, ChildOptions options = {});

// The same with standard input and output both pipes (`input` written into the one, the other read
// to its end), as in "type paper.tex | kirlat fromsw 1251 - | more".
Outcome RunThroughPipes(Build build, const Arguments& arguments, const std::string& input);

}  // namespace kirlat::testing
