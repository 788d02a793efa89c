// A small Qt Widgets window in Russian, the kind of window Kirlat shows: a field, a button that
// acts on it, a line at the foot, and Qt's own buttons in Russian from Debian's translations.
#pragma once

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

class ProbeWindow : public QMainWindow {
 public:
  ProbeWindow();

  QLineEdit* field;
  QPushButton* button;
  QDialogButtonBox* standard_buttons;
  QLabel* status;
};

// Loads Qt's Russian words for its own dialogs from the folder of Debian's qt6-translations-l10n
// (the .qm files hold no code, so the Linux package serves Windows too). False when missing.
bool load_qt_russian(const QString& folder);
