#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QFileDialog;
class QWidget;

namespace kirlat::testing {

// What a user does in one modal window; it must close the window.
using ModalAction = std::function<void(QWidget& window)>;

// Acts on the modal windows that the program shows, in order: each action runs once, on the next
// modal window found. A modal window runs its own event loop, so the actions run from a timer.
class ModalActions : public QObject {
  Q_OBJECT

 public:
  explicit ModalActions(std::vector<ModalAction> actions);

  // How many of the actions have run.
  std::size_t Done() const { return done_; }

 private:
  void Poll();

  std::vector<ModalAction> actions_;
  std::size_t done_ = 0;
  QTimer timer_;
};

// The open dialog that the window is; fails the test when it is another.
QFileDialog& OpenDialog(QWidget& window);

// Types `path` into an open dialog's file name field and presses Enter.
ModalAction ChooseFile(const QString& path);
// Cancels an open dialog, or presses Escape in another dialog.
ModalAction Cancel();

// What a message box showed, and whether the busy cursor was on meanwhile.
struct MessageBoxSeen {
  QString caption;
  QString text;
  int icon = -1;
  int buttons = 0;
  bool busyCursor = false;
  bool anyOtherWindowVisible = false;
};
// Notes what the message box shows, then presses its OK button.
ModalAction CloseMessageBox(MessageBoxSeen& seen);

}  // namespace kirlat::testing
