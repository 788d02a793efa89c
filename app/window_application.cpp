#include "app/window_application.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/error_report.h"
#include "app/russian_qt.h"

namespace kirlat {

int RunWindowApplication(QApplication& application, const QStringList& files) {
  // The name only, not a display name: Qt would append a display name to every window caption.
  application.setApplicationName(QString::fromUtf8(kApplicationTitle));
  application.setApplicationVersion(QStringLiteral(KIRLAT_VERSION));
  application.setDesktopFileName(QStringLiteral("kirlat"));
  application.setWindowIcon(QIcon(QStringLiteral(":/images/kirlat.png")));
  SpeakRussian(application);

  MainWindow mainWindow;
  AboutBox aboutBox(&mainWindow);
  mainWindow.SetAboutBox(&aboutBox);

  mainWindow.show();
  if (!files.isEmpty()) mainWindow.OfferFile(files.first());
  return application.exec();
}

}  // namespace kirlat
