// The entry point of the window library, called by the program when it opens its window.

#include <QApplication>
#include <QStringList>

#include <cstdlib>

#include "app/engine_text.h"
#include "app/no_window.h"
#include "app/window_application.h"

// The one name the library exports: the engine and Qt's own symbols stay inside.
#if defined(_WIN32)
#define KIRLAT_WINDOW_ENTRY extern "C" __declspec(dllexport)
#else
#define KIRLAT_WINDOW_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace {

QtMessageHandler qtMessageHandler = nullptr;

// Qt aborts when it can open no platform, e.g. when DISPLAY names a server that is not there, or
// when the Windows platform plugin is missing beside the program. While the application is made,
// such a failure ends the program as a missing display does: a message and exit status 3, never a
// core dump.
void EndWhenNoPlatformOpens(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qtMessageHandler(type, context, message);
    return;
  }
  std::_Exit(kirlat::ReportNoWindow("cannot open the window: " + kirlat::EngineText(message)));
}

}  // namespace

// The files come from the program's command line as the engine names them. Qt is given no
// arguments of its own to read.
KIRLAT_WINDOW_ENTRY int kirlat_window_main(int count, const char* const* files) {
  char programName[] = "kirlat";
  char* argv[] = {programName, nullptr};
  int argc = 1;
  qtMessageHandler = qInstallMessageHandler(EndWhenNoPlatformOpens);
  QApplication application(argc, argv);
  qInstallMessageHandler(qtMessageHandler);
  QStringList offered;
  for (int i = 0; i < count; ++i) offered << kirlat::QtText(files[i]);
  return kirlat::RunWindowApplication(application, offered);
}
