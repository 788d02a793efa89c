#include "app/error_report.h"

#include <QMessageBox>

#include "app/engine_text.h"
#include "app/error_text.h"

namespace kirlat {

namespace {

void ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok);
  // A message may quote bytes of the converted file; they are shown as they are, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

QString MessageText(const std::exception& error) { return QtText(ErrorText(error.what())); }

}  // namespace

void ReportError(const std::exception& error) { ShowErrorBox(MessageText(error)); }

void ReportError(const QString& fileName, const std::exception& error) {
  ShowErrorBox(fileName + ": " + MessageText(error));
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ReportError(error);
  }
}

void RunGuarded(const QString& fileName, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ReportError(fileName, error);
  }
}

}  // namespace kirlat
