#pragma once

#include <QStringList>

class QApplication;

namespace kirlat {

// Runs the program as a desktop application: names it "Kirlat", creates the main window and the
// About box, and runs the event loop, which shows the main window and ends when it is closed. The
// first of `files`, if any, is offered in the first page's open dialog. Returns the exit status.
int RunWindowApplication(QApplication& application, const QStringList& files);

}  // namespace kirlat
