#pragma once

#include <QScreen>
#include <QWidget>

namespace kirlat {

// Places a window that is about to be shown in the middle of its screen's free area. Before the
// first showing, the window frame's size may not be known yet; it is then left out.
inline void CentreOnScreen(QWidget& window) {
  const QRect free = window.screen()->availableGeometry();
  window.move(window.pos() + free.center() - window.frameGeometry().center());
}

}  // namespace kirlat
