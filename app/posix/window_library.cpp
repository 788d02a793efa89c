/*
 * Opens the window from a library loaded at run time. The environment is checked first, then each
 * folder is tried in turn, the program's own before the install place. The first library that
 * exports the entry point runs the window, and its result becomes the exit status; otherwise the
 * collected loader errors are reported.
 */
#include "app/window_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/no_window.h"

namespace kirlat {

namespace {

constexpr const char* kLibraryName = "libkirlat-window.so";

// An empty variable counts as unset. Nothing is contacted here, so a display that does not answer
// still passes.
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path silently, so a completely filled buffer is treated as a failure.
  if (size <= 0 || static_cast<std::size_t>(size) >= buffer.size()) return {};
  const std::string program(buffer.data(), static_cast<std::size_t>(size));
  return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

int RunWindowLibrary(const std::vector<std::string>& files) {
  if (!DisplayAvailable())
    return ReportNoWindow("the window needs a graphical session; without one, convert from the command line:");
  std::string errors;
  for (const std::string& folder : {ProgramFolder(), std::string(KIRLAT_WINDOW_LIBRARY_DIR "/")}) {
    void* library = ::dlopen((folder + kLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      errors += std::string("\n  ") + ::dlerror();
      continue;
    }
    if (auto entry = reinterpret_cast<WindowEntryPoint>(::dlsym(library, kWindowEntryPoint)))
      return CallWindowEntryPoint(entry, files);
    errors += std::string("\n  ") + ::dlerror();
  }
  return ReportNoWindow("cannot load the window library:" + errors);
}

}  // namespace kirlat
