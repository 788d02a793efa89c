#pragma once

#include <string>
#include <vector>

namespace kirlat {

// The name of the entry point that the window library exports: it runs the window, offering the
// first of the `count` files, and returns the exit status. A C interface, since the program and
// the library need not share a C++ run-time.
inline constexpr const char* kWindowEntryPoint = "kirlat_window_main";
using WindowEntryPoint = int (*)(int count, const char* const* files);

inline int CallWindowEntryPoint(WindowEntryPoint entry, const std::vector<std::string>& files) {
  std::vector<const char*> names;
  for (const std::string& file : files) names.push_back(file.c_str());
  return entry(static_cast<int>(names.size()), names.data());
}

// Loads the window library, found beside the program (on Linux also in its install place), and
// runs the window through it with the files. Without a display, or when the library cannot be
// loaded, says so (no_window.h) and returns exit status 3.
int RunWindowLibrary(const std::vector<std::string>& files);

}  // namespace kirlat
