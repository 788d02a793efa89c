// The program's entry. A conversion runs on the engine alone; Qt is loaded, from the window
// library, only when the window opens, so that a script converting a thousand files never pays
// for it, nor needs a display.

#include "app/command_line.h"
#include "app/program.h"

int main(int argc, char** argv) { return kirlat::RunProgram(kirlat::ArgumentsOf(argc, argv)); }
