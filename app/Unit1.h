#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/open_dialog.h"

namespace Ui {
class TForm1;
}

namespace kirlat {

class TAboutBox;

// The main window: a page for each direction of conversion, each with its code page and its
// convert button, and the menu that ends the program or shows the About box.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // The last step of the creation is FormCreate: the command-line mode on `arguments`.
  explicit TForm1(std::vector<std::string> arguments);
  ~TForm1() override;

  // The box that "?" shows; it is created after this window.
  void SetAboutBox(TAboutBox* aboutBox);

  // What the command-line mode leaves for the program's exit status.
  int ExitStatus() const { return exitStatus_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void sbConvert1Click();
  void sbConvert2Click();
  void N2Click();
  void N4Click();

  std::unique_ptr<Ui::TForm1> ui;
  OpenFileDialog OpenDialog1;
  OpenFileDialog OpenDialog2;
  TAboutBox* AboutBox = nullptr;
  const std::vector<std::string> arguments_;
  int exitStatus_;
};

}  // namespace kirlat
