#pragma once

class QApplication;

namespace kirlat {

// Qt's own words (the file dialog's buttons, labels and columns, the buttons of a message box) in
// Russian like the rest of the window, whatever the user's locale. Without Qt's translations
// installed they stay English; nothing else changes.
void SpeakRussian(QApplication& application);

}  // namespace kirlat
