#include "command_line.h"

#include <kirlat/convert.h>

namespace kirlat {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') arguments.emplace_back(argv[i]);
  return arguments;
}

namespace {

std::optional<int> CodePageOf(const std::string& argument) {
  if (argument == "866") return 866;
  if (argument == "1251") return 1251;
  return std::nullopt;
}

std::optional<CommandLine::Action> ActionOf(const std::string& argument) {
  if (argument == "fromsw") return CommandLine::Action::kFromSW;
  if (argument == "tosw") return CommandLine::Action::kToSW;
  return std::nullopt;
}

bool HasFileName(const std::string& path) { return !path.empty() && path.back() != '/'; }

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3) return std::nullopt;
  const auto codePage = CodePageOf(arguments[1]);
  const auto action = ActionOf(arguments[0]);
  if (!codePage || !action || !HasFileName(arguments[2])) return std::nullopt;
  return CommandLine{*action, *codePage, arguments[2]};
}

void RunCommandLine(const CommandLine& commandLine) {
  // The command line always rejoins short lines: a calling program has no way to ask otherwise.
  if (commandLine.action == CommandLine::Action::kFromSW)
    ConvertFromSW(commandLine.codePage, true, commandLine.path);
  else
    ConvertToSW(commandLine.codePage, commandLine.path);
}

std::string UsageLine() { return "usage: kirlat fromsw|tosw 866|1251 FILE"; }

}  // namespace kirlat
