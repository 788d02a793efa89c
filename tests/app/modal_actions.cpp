#include "tests/app/modal_actions.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace kirlat::testing {

ModalActions::ModalActions(std::vector<ModalAction> actions) : actions_(std::move(actions)) {
  connect(&timer_, &QTimer::timeout, this, &ModalActions::Poll);
  timer_.start(10);
}

void ModalActions::Poll() {
  QWidget* window = QApplication::activeModalWidget();
  if (!window || done_ == actions_.size()) return;
  // Next first: the action itself may run a modal loop that polls again.
  ModalAction& action = actions_[done_++];
  if (done_ == actions_.size()) timer_.stop();
  action(*window);
}

ModalAction ChooseFile(const QString& path) {
  return [path](QWidget& window) {
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!qobject_cast<QFileDialog*>(&window) || !edit) qFatal("expected an open dialog");
    // As a user types: into the name field, which has the focus. Without it, a file chosen before
    // and still selected in the dialog's list stays selected beside the typed one, and is taken
    // first. On a busy machine the dialog may not be active yet when this runs.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) qFatal("the dialog did not become active");
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
  };
}

ModalAction Cancel() {
  return [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); };
}

ModalAction CloseMessageBox(MessageBoxSeen& seen) {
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
    box->button(QMessageBox::Ok)->click();
  };
}

}  // namespace kirlat::testing
