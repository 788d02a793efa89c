#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kirlat {

//   kirlat [OPTION]... ACTION CP FILE...
// Options come before the action; every argument after it is the code page or a file, so a file
// whose name begins with "-" needs no "--". "-" as the one file is standard input to standard output.

enum class Action { kFromSW, kToSW };

struct Conversion {
  Action action;
  int codePage;
  std::vector<std::string> files;
  // Short lines are always rejoined from the command line, which offers no way to ask otherwise.
  bool merge = true;

  bool operator==(const Conversion&) const = default;
};

struct OpenWindow {
  bool operator==(const OpenWindow&) const = default;
};
struct ShowHelp {
  bool operator==(const ShowHelp&) const = default;
};
struct ShowVersion {
  bool operator==(const ShowVersion&) const = default;
};
// A command line that names no conversion; the reason is told before the usage.
struct UsageError {
  std::string reason;

  bool operator==(const UsageError&) const = default;
};

using CommandLine = std::variant<OpenWindow, ShowHelp, ShowVersion, UsageError, Conversion>;

// The program's arguments after its own name, with empty items dropped: an empty quoted item
// counts as nothing wherever it stands.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// What the arguments ask for. No arguments open the window; the words are compared exactly.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace kirlat
