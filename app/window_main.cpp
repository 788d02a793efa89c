// The entry point of the window library, called by the program when it opens its window.

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "app/exit_status.h"
#include "app/usage.h"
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
  std::fprintf(stderr, "kirlat: cannot open the window: %s\n%s", message.toLocal8Bit().constData(),
               kirlat::ShortUsage().c_str());
  std::_Exit(kirlat::exit_status::kNoWindow);
}

}  // namespace

// The files come from the program's command line as the file system names them. Qt is given no
// arguments of its own to read.
extern "C" __attribute__((visibility("default"))) int kirlat_window_main(int count, const char* const* files) {
  char programName[] = "kirlat";
  char* argv[] = {programName, nullptr};
  int argc = 1;
  qtMessageHandler = qInstallMessageHandler(EndWhenNoPlatformOpens);
  QApplication application(argc, argv);
  qInstallMessageHandler(qtMessageHandler);
  QStringList offered;
  for (int i = 0; i < count; ++i) offered << QFile::decodeName(files[i]);
  return kirlat::RunWindowApplication(application, offered);
}
