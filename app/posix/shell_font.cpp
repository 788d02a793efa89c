#include "app/shell_font.h"

namespace kirlat {

QFont ShellFont() {
  QFont font(QStringLiteral("Sans Serif"));
  // The hint guides Qt's substitute when the family is missing.
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace kirlat
