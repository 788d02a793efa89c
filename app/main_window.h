#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/open_dialog.h"

namespace Ui {
class MainWindow;
}

namespace kirlat {

class AboutBox;

// The main window: a page for each direction of conversion, each with its code page and its
// convert button, and the menu that ends the program or shows the About box.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The last step of the creation is FormCreate: the command-line mode on `arguments`.
  explicit MainWindow(std::vector<std::string> arguments);
  ~MainWindow() override;

  // The box that "?" shows; it is created after this window.
  void SetAboutBox(AboutBox* aboutBox);

  // What the command-line mode leaves for the program's exit status.
  int ExitStatus() const { return exitStatus_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  // Each runs under RunGuarded: an error ends it with the error box, and the window goes on.
  void convertFromSW();
  void convertToSW();
  void quit();
  void showAbout();

 private:
  void FormCreate();

  std::unique_ptr<Ui::MainWindow> ui;
  OpenFileDialog fromSWDialog_;
  OpenFileDialog toSWDialog_;
  AboutBox* aboutBox_ = nullptr;
  const std::vector<std::string> arguments_;
  int exitStatus_;
};

}  // namespace kirlat
