#pragma once

#include <QScreen>
#include <QWidget>

namespace kirlat {

// Places a window that is about to be shown in the middle of its screen's free area.
inline void CentreOnScreen(QWidget& window) {
  const QRect free = window.screen()->availableGeometry();
  window.move(free.center() - window.rect().center());
}

}  // namespace kirlat
