/*
 * Ignoring these signals makes write return EPIPE or EFBIG instead.
 */
#include "app/process_setup.h"

#include <csignal>

namespace kirlat {

void SetUpProcess() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kirlat
