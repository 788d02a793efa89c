#pragma once

namespace kirlat {

// Settles, before anything is converted, how the system reports what goes wrong: a write into a
// pipe whose reader has gone, past the file size limit or onto a drive without its medium fails
// like any other file operation, with a message and exit status 1, never a silent end by signal
// nor a box that asks the user.
void SetUpProcess();

}  // namespace kirlat
