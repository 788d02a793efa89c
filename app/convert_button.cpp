#include "app/convert_button.h"

#include <QKeyEvent>

namespace kirlat {

ConvertButton::ConvertButton(QWidget* parent) : QToolButton(parent) { setFocusPolicy(Qt::StrongFocus); }

// A tool button answers Space by itself; Enter presses it as it does a dialog's push button.
void ConvertButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QToolButton::keyPressEvent(event);
}

}  // namespace kirlat
