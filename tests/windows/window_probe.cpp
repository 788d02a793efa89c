// The probe window as a program, to look at under Wine:
//   window_probe [TRANSLATIONS_FOLDER [MILLISECONDS]]   closes itself after MILLISECONDS if given
#include <QApplication>
#include <QTimer>

#include "probe_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() > 1) load_qt_russian(arguments[1]);
  ProbeWindow window;
  window.field->setText(QStringLiteral("Статья.tex"));
  window.show();
  if (arguments.size() > 2) QTimer::singleShot(arguments[2].toInt(), &application, &QApplication::quit);
  return application.exec();
}
