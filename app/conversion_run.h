#pragma once

#include "app/command_line.h"

namespace kirlat {

// Converts the files in turn on the engine alone, or standard input to standard output when the
// one file is "-". A file that fails gives its line on stderr, and the next is converted all the
// same. Returns the exit status: 0 when every one converted, 1 otherwise.
int RunConversion(const Conversion& conversion);

}  // namespace kirlat
