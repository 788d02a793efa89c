// The program's entry. A conversion runs on the engine alone; Qt is loaded, from the window
// library, only when the window opens, so that a script converting a thousand files never pays
// for it, nor needs a display.

#include "app/command_line.h"
#include "app/program.h"

#if defined(_WIN32)

#include "app/windows/wide_arguments.h"
#include "app/windows/wildcards.h"

// Windows hands the program its arguments in UTF-16, and cmd and PowerShell pass "*.tex" on as
// typed: the program expands it, as a shell does on Linux.
int wmain(int argc, wchar_t** argv) {
  return kirlat::RunProgram(kirlat::WithWildcardsExpanded(kirlat::ArgumentsOf(argc, argv)));
}

#else

int main(int argc, char** argv) { return kirlat::RunProgram(kirlat::ArgumentsOf(argc, argv)); }

#endif
