#pragma once

#include <string>

namespace kirlat {

// Says why the window cannot open ("kirlat: REASON" and the short usage on stderr) and returns the
// exit status for it, 3. On Windows a program started from the desktop has no stderr: a box then
// gives the reason.
int ReportNoWindow(const std::string& reason);

}  // namespace kirlat
