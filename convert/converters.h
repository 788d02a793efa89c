#pragma once

// The engine's two operations. Each converts one file in place, keeping its previous content as
// the backup (the file name before its first dot, with ".~te"), and throws an exception derived
// from std::exception, whose what() is the message for the user, when it fails.

#include <string>

#include "conversion_frame.h"
#include "escape_decoding.h"
#include "io_error.h"

namespace kirlat {

// SW document to Russian TeX in code page 866 or 1251; with `merge`, short lines are rejoined.
void ConvertFromSW(int codePage, bool merge, const std::string& path);

// Russian TeX in code page 866 or 1251 to SW document.
void ConvertToSW(int codePage, const std::string& path);

}  // namespace kirlat
