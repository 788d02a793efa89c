#include "app/shell_font.h"

#include <QFontDatabase>

namespace kirlat {

// Windows has no face named "Sans Serif", and one asked for by that name falls back to a serif
// face. Its sans-serif face is the system's message font (Segoe UI on Windows 10 and 11, or what
// the user's language or settings chose), which Qt reads as its general font.
QFont ShellFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(11);
  return font;
}

}  // namespace kirlat
