#pragma once

#include <QLabel>

namespace kirlat {

// The line at the window's foot that tells what the last conversion did. A text too long for the
// window's fixed width is cut in the middle, where a long name loses least; its whole shows as the
// tooltip.
class StatusLine : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent);

  void Show(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  QString text_;
};

}  // namespace kirlat
