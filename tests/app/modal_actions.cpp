/*
 * Plays a script of user actions against modal windows, polling every 10 ms because the code that
 * opened such a window is blocked until it closes. Poll hands the active modal window to the next
 * action in the list. The factories below build those actions, and file dialogs are driven through
 * the functions of dialog_view.h.
 */
#include "tests/app/modal_actions.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "tests/app/dialog_view.h"

namespace kirlat::testing {

ModalActions::ModalActions(std::vector<ModalAction> actions) : actions_(std::move(actions)) {
  connect(&timer_, &QTimer::timeout, this, &ModalActions::Poll);
  timer_.start(10);
}

void ModalActions::Poll() {
  QWidget* window = QApplication::activeModalWidget();
  // The count is checked before indexing: an empty list would otherwise be read past its end.
  if (!window || done_ == actions_.size()) return;
  // Next first: the action itself may run a modal loop that polls again.
  ModalAction& action = actions_[done_++];
  if (done_ == actions_.size()) timer_.stop();
  action(*window);
}

QFileDialog& OpenDialog(QWidget& window) {
  auto* dialog = qobject_cast<QFileDialog*>(&window);
  if (!dialog) qFatal("expected an open dialog");
  return *dialog;
}

// With the system's separators: Explorer's dialog on Windows reads no other.
ModalAction ChooseFile(const QString& path) {
  return [path](QWidget& window) {
    TypeFileName(OpenDialog(window), QDir::toNativeSeparators(path));
    PressOpen(OpenDialog(window));
  };
}

ModalAction Cancel() {
  return [](QWidget& window) {
    if (auto* dialog = qobject_cast<QFileDialog*>(&window))
      PressCancel(*dialog);
    else
      QTest::keyClick(&window, Qt::Key_Escape);
  };
}

ModalAction CloseMessageBox(MessageBoxSeen& seen) {
  // `seen` is held by reference and filled only when the box is found, so it must outlive the
  // action.
  return [&seen](QWidget& window) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    if (!box) qFatal("expected a message box");
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    seen.busyCursor = QApplication::overrideCursor() != nullptr;
    for (QWidget* other : QApplication::topLevelWidgets())
      if (other != box && other->isVisible()) seen.anyOtherWindowVisible = true;
    // Comes last, since the click ends the box whose state is read above.
    box->button(QMessageBox::Ok)->click();
  };
}

}  // namespace kirlat::testing
