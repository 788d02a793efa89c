#include "app/process_setup.h"

#include <windows.h>

namespace kirlat {

// A broken pipe is no signal on Windows but a failed write, which the engine reports. What is left
// are the boxes: a file on a drive without its medium would ask to insert one, and a crash would
// offer to look for a solution, each waiting for a click that a script never gives.
void SetUpProcess() { ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX); }

}  // namespace kirlat
