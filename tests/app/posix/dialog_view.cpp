#include "tests/app/dialog_view.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace kirlat::testing {

namespace {

template <class Widget>
Widget& Part(QFileDialog& dialog, const char* name) {
  auto* part = dialog.findChild<Widget*>(QString::fromLatin1(name));
  if (!part) qFatal("the open dialog has no %s", name);
  return *part;
}

QLineEdit& NameField(QFileDialog& dialog) { return Part<QLineEdit>(dialog, "fileNameEdit"); }
QComboBox& TypeList(QFileDialog& dialog) { return Part<QComboBox>(dialog, "fileTypeCombo"); }

}  // namespace

QString FileNameField(QFileDialog& dialog) { return NameField(dialog).text(); }

// Into the name field, which has the focus: without it, a file chosen before and still selected in
// the dialog's list stays selected beside the typed one, and is taken first. On a busy machine the
// dialog may not be active yet when this runs.
void TypeFileName(QFileDialog& dialog, const QString& path) {
  dialog.activateWindow();
  if (!QTest::qWaitForWindowActive(&dialog)) qFatal("the dialog did not become active");
  NameField(dialog).setFocus(Qt::OtherFocusReason);
  NameField(dialog).setText(path);
}

void PressOpen(QFileDialog& dialog) { QTest::keyClick(&NameField(dialog), Qt::Key_Return); }
void PressCancel(QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

QStringList FileTypes(QFileDialog& dialog) {
  QStringList shown;
  for (int i = 0; i < TypeList(dialog).count(); ++i) shown << TypeList(dialog).itemText(i);
  return shown;
}

QString FileType(QFileDialog& dialog) { return TypeList(dialog).currentText(); }
void ChooseFileType(QFileDialog& dialog, int index) { TypeList(dialog).setCurrentIndex(index); }

}  // namespace kirlat::testing
