#include "app/error_report.h"

#include <QMessageBox>
#include <QString>

#include "app/error_text.h"

namespace kirlat {

void ReportError(const std::exception& error) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                  QString::fromLocal8Bit(ErrorText(error.what())), QMessageBox::Ok);
  // A message may quote bytes of the converted file; they are shown as they are, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ReportError(error);
  }
}

}  // namespace kirlat
