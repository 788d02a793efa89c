#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kirlat {

//   kirlat [OPTION]... ACTION CP FILE...
//   kirlat [OPTION]... [FILE]...
// Options may stand anywhere before "--", which ends them, as in the standard tools: a file whose
// name begins with "-" is reached after "--" or as "./-x.tex". "-" alone is no option but the one
// file that stands for standard input to standard output. Files without an action open the window,
// as a file manager's "Open with" does.

enum class Action { kFromSW, kToSW };

struct Conversion {
  Action action;
  int codePage;
  std::vector<std::string> files;
  // Short lines are rejoined unless --no-merge says otherwise; tosw has none to rejoin.
  bool merge = true;

  bool operator==(const Conversion&) const = default;
};

// The window, offering the first of `files` (if any) in its first page's open dialog.
struct OpenWindow {
  std::vector<std::string> files;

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

// What the arguments ask for. No arguments open the window, and so do arguments without an action
// that each name an existing file other than a folder. The action is compared exactly, the code
// page's number too, its names (as iconv spells them) in any letter case. A word that is neither an
// action nor a file is a usage error, so that a mistyped action never opens a window; so is an
// unknown option anywhere, and then nothing is converted.
// The file names are moved into what it returns: a call for thousands of files holds them once.
CommandLine ParseCommandLine(std::vector<std::string> arguments);

}  // namespace kirlat
