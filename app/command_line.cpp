/*
 * Turns the program's arguments into a single CommandLine value and prints nothing itself: a
 * mistake comes back as a UsageError. ParseCommandLine takes out the options and hands the
 * remaining words to ParseOperands, which reads them as action, code page and files. When the
 * first word is no action, ParseFiles takes all of them as files for the window; only on that path
 * is the disk consulted.
 */
#include "app/command_line.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "app/code_page_names.h"
#include "app/file_lookup.h"

namespace kirlat {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') arguments.emplace_back(argv[i]);
  return arguments;
}

namespace {

struct ActionName {
  std::string_view name;
  Action action;
};

constexpr ActionName kActionNames[] = {
    {"fromsw", Action::kFromSW},
    {"tosw", Action::kToSW},
};

std::optional<Action> ActionOf(std::string_view word) {
  for (const ActionName& entry : kActionNames)
    if (entry.name == word) return entry.action;
  return std::nullopt;
}

// Folds only the ASCII letters, so the locale has no say. The sizes are compared first because
// std::equal reads as many characters of `b` as `a` has.
bool SameInAnyCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<int> CodePageOf(std::string_view word) {
  for (const CodePageName& entry : kCodePageNames)
    if (entry.anyCase ? SameInAnyCase(entry.name, word) : entry.name == word) return entry.codePage;
  return std::nullopt;
}

// "-" alone is not an option but the file that stands for standard input and output.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// A file the window can offer: a folder is not one, nor is a name that leads nowhere.
bool NamesAFile(const std::string& name) {
  const std::optional<FoundFile> found = LookUpFile(name);
  return found && !found->folder;
}

// The first word is not an action: the arguments are files for the window, or a mistake.
CommandLine ParseFiles(std::span<std::string> operands) {
  // Tested apart from the loop for the sake of the message: a mistyped "fromws" is reported as an
  // unknown action, not as a missing file.
  if (!NamesAFile(operands[0])) return UsageError{"unknown action " + Quoted(operands[0])};
  for (const std::string& operand : operands)
    if (!NamesAFile(operand)) return UsageError{"no file named " + Quoted(operand)};
  return OpenWindow{{std::make_move_iterator(operands.begin()), std::make_move_iterator(operands.end())}};
}

CommandLine ParseOperands(std::span<std::string> operands, bool merge) {
  if (operands.empty()) return UsageError{"no action given"};
  const std::optional<Action> action = ActionOf(operands[0]);
  if (!action) return ParseFiles(operands);
  if (operands.size() < 2) return UsageError{"no code page given"};
  const std::optional<int> codePage = CodePageOf(operands[1]);
  if (!codePage) return UsageError{"unknown code page " + Quoted(operands[1])};
  if (operands.size() < 3) return UsageError{"no file given"};
  std::vector<std::string> files(std::make_move_iterator(operands.begin() + 2),
                                 std::make_move_iterator(operands.end()));
  if (files.size() > 1 && std::ranges::find(files, "-") != files.end())
    return UsageError{"'-' (standard input and output) must be the only file"};
  // For tosw `merge` is true even after --no-merge, so both spellings give equal Conversions.
  return Conversion{*action, *codePage, std::move(files), merge || *action == Action::kToSW};
}

}  // namespace

CommandLine ParseCommandLine(std::vector<std::string> arguments) {
  // Holds only when there are no words at all: "--no-merge" alone gets past it and ends in
  // ParseOperands as "no action given".
  if (arguments.empty()) return OpenWindow{};
  std::vector<std::string> operands;
  operands.reserve(arguments.size());
  bool merge = true;
  for (auto next = arguments.begin(); next != arguments.end(); ++next) {
    if (*next == "--") {
      std::move(next + 1, arguments.end(), std::back_inserter(operands));
      break;
    }
    if (!IsOption(*next)) {
      operands.push_back(std::move(*next));
      continue;
    }
    // Options are settled from left to right and the first of these returns at once: "--help
    // --bad" shows the help, "--bad --help" is a usage error.
    if (*next == "-h" || *next == "--help") return ShowHelp{};
    if (*next == "-V" || *next == "--version") return ShowVersion{};
    if (*next != "--no-merge") return UsageError{"unknown option " + Quoted(*next)};
    merge = false;
  }
  return ParseOperands(operands, merge);
}

}  // namespace kirlat
