// The entry of kirlat.exe, the program of the Windows subsystem that Explorer, the Start menu and
// "Open with" start: no console window opens with it. Given files, or nothing, it opens the window
// as kirlat.com does; a command line for a conversion converts as kirlat.com does, its messages on
// the console it was started from (parent_console.h). The window never takes that console: closing
// the console would end the window with it.

#include <variant>

#include "app/command_line.h"
#include "app/program.h"
#include "app/windows/parent_console.h"
#include "app/windows/wide_arguments.h"
#include "app/windows/wildcards.h"

int wmain(int argc, wchar_t** argv) {
  const kirlat::CommandLine commandLine =
      kirlat::ParseCommandLine(kirlat::WithWildcardsExpanded(kirlat::ArgumentsOf(argc, argv)));
  if (!std::holds_alternative<kirlat::OpenWindow>(commandLine)) kirlat::UseParentConsole();
  return kirlat::RunCommandLine(commandLine);
}
