/*
 * Finds the window library, loads it and hands the program's arguments to its entry point. The
 * program's own folder is tried before the install folder, and a folder that fails only adds its
 * error to the list. That list is printed once no folder is left.
 */
#include "app/window_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace kirlat {

namespace {

constexpr const char* kLibraryName = "libkirlat-window.so";

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= buffer.size()) return {};
  // readlink adds no terminator, so the length must be passed.
  const std::string program(buffer.data(), static_cast<std::size_t>(size));
  // Keeps the final slash: "/opt/kirlat" gives "/opt/".
  return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

int RunWindowLibrary(int argc, char** argv) {
  std::string errors;
  for (const std::string& folder : {ProgramFolder(), std::string(KIRLAT_WINDOW_LIBRARY_DIR "/")}) {
    void* library = ::dlopen((folder + kLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      // dlerror clears its message when read, so it is called once for each failure.
      errors += std::string("\n  ") + ::dlerror();
      continue;
    }
    if (auto entry = reinterpret_cast<WindowEntryPoint>(::dlsym(library, kWindowEntryPoint)))
      return entry(argc, argv);
    errors += std::string("\n  ") + ::dlerror();
  }
  std::cerr << "kirlat: cannot load the window library:" << errors << '\n' << UsageLine() << '\n';
  return exit_status::kNoWindow;
}

}  // namespace kirlat
