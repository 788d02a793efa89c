// The entry point of the window library, called by the program when it can open a window.

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/window_application.h"

namespace {

QtMessageHandler qtMessageHandler = nullptr;

// Qt aborts when it can open no platform, e.g. when DISPLAY names a server that is not there. While
// the application is made, such a failure ends the program as a missing display does: a message on
// stderr and exit status 3, never a core dump.
void EndWhenNoPlatformOpens(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qtMessageHandler(type, context, message);
    return;
  }
  std::fprintf(stderr, "kirlat: cannot open the window: %s\n%s\n", message.toLocal8Bit().constData(),
               kirlat::UsageLine().c_str());
  std::_Exit(kirlat::exit_status::kNoWindow);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int kirlat_window_main(int argc, char** argv) {
  // The command line is taken as given, before QApplication removes the options it knows.
  const std::vector<std::string> arguments = kirlat::ArgumentsOf(argc, argv);
  qtMessageHandler = qInstallMessageHandler(EndWhenNoPlatformOpens);
  QApplication application(argc, argv);
  qInstallMessageHandler(qtMessageHandler);
  return kirlat::RunWindowApplication(application, arguments);
}
