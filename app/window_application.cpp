#include "app/window_application.h"

#include <QApplication>
#include <QIcon>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/error_report.h"

namespace kirlat {

int RunWindowApplication(QApplication& application, const std::vector<std::string>& arguments) {
  // The name only, not a display name: Qt would append a display name to every window caption.
  application.setApplicationName(QString::fromUtf8(kApplicationTitle));
  application.setApplicationVersion(QStringLiteral(KIRLAT_VERSION));
  application.setDesktopFileName(QStringLiteral("kirlat"));
  application.setWindowIcon(QIcon(QStringLiteral(":/images/kirlat.png")));

  TForm1 Form1(arguments);
  TAboutBox AboutBox(&Form1);
  Form1.SetAboutBox(&AboutBox);

  Form1.show();
  const int loopStatus = application.exec();
  return loopStatus != 0 ? loopStatus : Form1.ExitStatus();
}

}  // namespace kirlat
