#pragma once

namespace kirlat {

// The name of the entry point that the window library exports.
inline constexpr const char* kWindowEntryPoint = "kirlat_window_main";
using WindowEntryPoint = int (*)(int argc, char** argv);

// Loads the window library, found beside the program or in its install place, and runs the
// program through it. When it cannot be loaded, says so on stderr and returns exit status 3.
int RunWindowLibrary(int argc, char** argv);

}  // namespace kirlat
