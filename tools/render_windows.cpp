// Saves pictures of the main window's two pages and of the About box, for the README:
//   render-windows FOLDER
// Run it through tools/render-windows.sh, which gives it an X server of its own.

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <iostream>

#include "app/about_box.h"
#include "app/main_window.h"

namespace {

bool Save(QWidget& window, const QString& path) {
  QApplication::processEvents();
  if (window.grab().save(path)) return true;
  std::cerr << "render-windows: cannot write " << path.toStdString() << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: render-windows FOLDER\n";
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  kirlat::MainWindow form;
  kirlat::AboutBox aboutBox(&form);
  form.show();
  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  bool saved = Save(form, folder.filePath(QStringLiteral("main-window-page1.png")));
  pages->setCurrentIndex(1);
  saved = Save(form, folder.filePath(QStringLiteral("main-window-page2.png"))) && saved;
  aboutBox.show();
  saved = Save(aboutBox, folder.filePath(QStringLiteral("about-box.png"))) && saved;
  return saved ? 0 : 1;
}
