#pragma once

#include <QFont>

namespace kirlat {

// The font of both windows: the system's sans-serif face with characters 11 pixels high, the size
// for which their pixel layout is drawn.
QFont ShellFont();

}  // namespace kirlat
