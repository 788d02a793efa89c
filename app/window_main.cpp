// The entry point of the window library, called by the program when it can open a window.

#include <QApplication>

#include "app/command_line.h"
#include "app/window_application.h"

extern "C" __attribute__((visibility("default"))) int kirlat_window_main(int argc, char** argv) {
  // The command line is taken as given, before QApplication removes the options it knows.
  const std::vector<std::string> arguments = kirlat::ArgumentsOf(argc, argv);
  QApplication application(argc, argv);
  return kirlat::RunWindowApplication(application, arguments);
}
