/*
 * Reports on stderr alone; the write's result is ignored, so the status stays the same.
 */
#include "app/no_window.h"

#include <unistd.h>

#include "app/exit_status.h"
#include "app/usage.h"
#include "app/whole_write.h"

namespace kirlat {

int ReportNoWindow(const std::string& reason) {
  WriteWhole(STDERR_FILENO, "kirlat: " + reason + "\n" + ShortUsage());
  return exit_status::kNoWindow;
}

}  // namespace kirlat
