#pragma once

namespace kirlat {

// The name of the entry point that the window library exports: it runs the window and returns
// the exit status.
inline constexpr const char* kWindowEntryPoint = "kirlat_window_main";
using WindowEntryPoint = int (*)();

// Loads the window library, found beside the program or in its install place, and runs the window
// through it. Without a display, or when the library cannot be loaded, says so on stderr and
// returns exit status 3.
int RunWindowLibrary();

}  // namespace kirlat
