#pragma once

#include <QToolButton>

namespace kirlat {

// A page's flat convert button that a keyboard user can reach: it takes the focus by Tab, and
// Space, Enter or Return press it.
class ConvertButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ConvertButton(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kirlat
