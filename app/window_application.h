#pragma once

#include <string>
#include <vector>

class QApplication;

namespace kirlat {

// Runs the program as a desktop application: names it "Kirlat", creates the main window, whose
// creation runs the command-line mode on `arguments`, creates the About box, and runs the event
// loop, which shows the main window and ends at the first quit request. Returns the exit status.
int RunWindowApplication(QApplication& application, const std::vector<std::string>& arguments);

}  // namespace kirlat
