/*
 * Builds a small form whose button copies the field's text into the status line, and loads Qt's
 * Russian words for the whole application. Widgets are made without a parent and get one when they
 * are added, so the window deletes them.
 */
#include "probe_window.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <QTranslator>
#include <QVBoxLayout>

ProbeWindow::ProbeWindow() {
  setWindowTitle(QStringLiteral("Проба Kirlat"));
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Документ SW → русский TeX")));
  field = new QLineEdit;
  field->setPlaceholderText(QStringLiteral("имя файла"));
  layout->addWidget(field);
  button = new QPushButton(QStringLiteral("Преобразовать"));
  layout->addWidget(button);
  standard_buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  layout->addWidget(standard_buttons);
  setCentralWidget(page);
  status = new QLabel(QStringLiteral("Готов"));
  statusBar()->addWidget(status);
  connect(button, &QPushButton::clicked, this,
          [this] { status->setText(QStringLiteral("Преобразован: ") + field->text()); });
}

bool load_qt_russian(const QString& folder) {
  // Installing does not pass ownership; the application, which must exist by now, deletes it as
  // its parent.
  auto* translator = new QTranslator(QCoreApplication::instance());
  return translator->load(QStringLiteral("qtbase_ru"), folder) && QCoreApplication::installTranslator(translator);
}
