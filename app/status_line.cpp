/*
 * Keeps the full text apart from the label's own, so that each new text and each resize cuts from
 * the whole, never from a text already cut.
 */
#include "app/status_line.h"

namespace kirlat {

// Ignored: the text must never widen the window.
StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
}

void StatusLine::Show(const QString& text) {
  text_ = text;
  setToolTip(text);
  Fit();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void StatusLine::Fit() { setText(fontMetrics().elidedText(text_, Qt::ElideMiddle, contentsRect().width())); }

}  // namespace kirlat
