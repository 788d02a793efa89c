#pragma once

#include <QApplication>

namespace kirlat {

// The hourglass over the whole application while it lives. Ending with its scope, it is gone on
// every path, so an error box that follows a failure shows the normal cursor.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kirlat
