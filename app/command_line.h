#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kirlat {

// A command line of exactly three items: the action, the code page and the file, e.g.
//   kirlat fromsw 1251 paper.tex
struct CommandLine {
  enum class Action { kFromSW, kToSW };
  Action action;
  int codePage;
  std::string path;
};

// The program's arguments after its own name, with empty items dropped: an empty quoted item
// counts as nothing wherever it stands.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// What three arguments ask for. Three arguments that name no conversion (another action, another
// code page, or a path whose file-name part is empty) give nothing: they are refused, not guessed at.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

// The engine call the command line asks for; throws what the engine throws.
void RunCommandLine(const CommandLine& commandLine);

// One line for stderr on how to call the program.
std::string UsageLine();

// Exit statuses of the program.
namespace exit_status {
inline constexpr int kSuccess = 0;            // converted, or the window was used and closed
inline constexpr int kConversionFailed = 1;   // a command-line conversion failed
inline constexpr int kRefusedArguments = 2;   // three arguments that name no conversion
inline constexpr int kNoWindow = 3;           // the window was asked for but cannot open
}  // namespace exit_status

}  // namespace kirlat
