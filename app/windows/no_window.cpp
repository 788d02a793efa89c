/*
 * Reports on stderr and turns to a message box only when that write fails. The box gives the
 * reason without the usage text.
 */
#include "app/no_window.h"

#include <unistd.h>
#include <windows.h>

#include "app/exit_status.h"
#include "app/usage.h"
#include "app/whole_write.h"
#include "app/windows/utf16.h"

namespace kirlat {

int ReportNoWindow(const std::string& reason) {
  if (!WriteWhole(STDERR_FILENO, "kirlat: " + reason + "\n" + ShortUsage()))
    ::MessageBoxW(nullptr, Utf16Of(reason).c_str(), L"Kirlat", MB_OK | MB_ICONERROR);
  return exit_status::kNoWindow;
}

}  // namespace kirlat
