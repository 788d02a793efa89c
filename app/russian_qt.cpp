#include "app/russian_qt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kirlat {

void SpeakRussian(QApplication& application) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  // Dates and sizes in the file dialog as a Russian reader writes them.
  QLocale::setDefault(russian);
  auto* translator = new QTranslator(&application);
  if (translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(translator);
}

}  // namespace kirlat
