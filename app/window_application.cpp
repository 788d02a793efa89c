#include "app/window_application.h"

#include <QApplication>
#include <QIcon>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/error_report.h"

namespace kirlat {

int RunWindowApplication(QApplication& application, const std::vector<std::string>& arguments) {
  // The name only, not a display name: Qt would append a display name to every window caption.
  application.setApplicationName(QString::fromUtf8(kApplicationTitle));
  application.setApplicationVersion(QStringLiteral(KIRLAT_VERSION));
  application.setDesktopFileName(QStringLiteral("kirlat"));
  application.setWindowIcon(QIcon(QStringLiteral(":/images/kirlat.png")));

  MainWindow mainWindow(arguments);
  AboutBox aboutBox(&mainWindow);
  mainWindow.SetAboutBox(&aboutBox);

  mainWindow.show();
  const int loopStatus = application.exec();
  return loopStatus != 0 ? loopStatus : mainWindow.ExitStatus();
}

}  // namespace kirlat
