#include "app/window_library.h"

#include <unistd.h>

#include "app/exit_status.h"
#include "app/usage.h"
#include "app/whole_write.h"

namespace kirlat {

int RunWindowLibrary(const std::vector<std::string>&) {
  WriteWhole(STDERR_FILENO, "kirlat: the window is not in this build; convert from the command line:\n" + ShortUsage());
  return exit_status::kNoWindow;
}

}  // namespace kirlat
