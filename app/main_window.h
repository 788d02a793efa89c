#pragma once

#include <QMainWindow>
#include <memory>

#include "app/open_dialog.h"

namespace Ui {
class MainWindow;
}

namespace kirlat {

class AboutBox;
class StatusLine;

// The main window: a page for each direction of conversion, each with its code page and its
// convert button, the menu that ends the program or shows the About box, and the status line
// that tells what the last conversion did.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  // The box that "?" shows; it is created after this window.
  void SetAboutBox(AboutBox* aboutBox);

  // Once the window is on screen, opens the first page's dialog at `path`, so that Enter converts
  // it: how a file given on the command line, or opened with Kirlat from a file manager, arrives.
  void OfferFile(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  // Files dropped on a page convert with its settings, one after the other, each as if chosen in
  // its dialog; one that fails shows its error box, and the others convert all the same.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private slots:
  // Each runs under RunGuarded: an error ends it with the error box, and the window goes on.
  void convertFromSW();
  void convertToSW();
  void quit();
  void showAbout();
  // What the current page's button does.
  void convertOnCurrentPage();
  void switchPage();

 private:
  void AddStatusLine();
  void AddShortcuts();
  // A conversion with the first page's settings, or the second's; the status line tells it.
  void ConvertFromSWFile(const QString& path);
  void ConvertToSWFile(const QString& path);

  std::unique_ptr<Ui::MainWindow> ui;
  OpenFileDialog fromSWDialog_;
  OpenFileDialog toSWDialog_;
  AboutBox* aboutBox_ = nullptr;
  StatusLine* statusLine_ = nullptr;
};

}  // namespace kirlat
