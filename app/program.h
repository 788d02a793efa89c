#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

namespace kirlat {

// The program's front door, all that main does: reads what the arguments ask for and does it.
// Conversions run on the engine alone, without loading Qt or looking for a display; the window
// library is loaded only when the window is wanted. Returns the exit status.
int RunProgram(std::vector<std::string> arguments);

// The same for a command line already read.
int RunCommandLine(const CommandLine& commandLine);

}  // namespace kirlat
