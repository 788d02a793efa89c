#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

namespace kirlat::testing {

// The open dialog that is showing, as its user sees and works it: on Linux Qt's own, through its
// widgets; on Windows Explorer's, through its controls, found as the one dialog window of the
// program's thread.

// What the file name field holds.
QString FileNameField(QFileDialog& dialog);
// Types `path` into the file name field, which has the focus, as a user types it.
void TypeFileName(QFileDialog& dialog, const QString& path);
// Presses the dialog's Open button (Enter), or its Cancel button (Escape).
void PressOpen(QFileDialog& dialog);
void PressCancel(QFileDialog& dialog);

// The file type list as shown, the type chosen in it, and a type chosen as a user chooses it.
QStringList FileTypes(QFileDialog& dialog);
QString FileType(QFileDialog& dialog);
void ChooseFileType(QFileDialog& dialog, int index);

}  // namespace kirlat::testing
