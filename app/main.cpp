// The program's entry. Without a display, the command line converts on the engine alone; with
// one, the window library (Qt) is loaded and runs the program as a desktop application. Keeping Qt
// out of the headless path lets a script convert a thousand files without paying for Qt each time.

#include <cstdlib>
#include <iostream>

#include "app/command_line.h"
#include "app/error_text.h"
#include "app/window_library.h"

namespace {

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int ConvertWithoutWindow(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3) {
    std::cerr << "kirlat: the window needs a graphical session; without one, convert from the command line:\n"
              << kirlat::UsageLine() << '\n';
    return kirlat::exit_status::kNoWindow;
  }
  const auto commandLine = kirlat::ParseCommandLine(arguments);
  if (!commandLine) {
    std::cerr << kirlat::UsageLine() << '\n';
    return kirlat::exit_status::kRefusedArguments;
  }
  try {
    kirlat::RunCommandLine(*commandLine);
    return kirlat::exit_status::kSuccess;
  } catch (const std::exception& error) {
    std::cerr << kirlat::ErrorLine(error.what()) << '\n';
    return kirlat::exit_status::kConversionFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!DisplayAvailable()) return ConvertWithoutWindow(kirlat::ArgumentsOf(argc, argv));
  return kirlat::RunWindowLibrary(argc, argv);
}
