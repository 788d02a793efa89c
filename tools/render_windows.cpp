// Saves pictures of the main window's two pages and of the About box, for the README:
//   render-windows FOLDER
// Run it through tools/render-windows.sh, which gives it an X server of its own.

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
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

// Converts a small SW document as a user who drops it on the first page does, so that the
// status line shows what it says after a conversion.
void ConvertASample(QWidget& form, const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("paper.tex"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write("\\UNICODE{0x414}\\UNICODE{0x430}\r\n") < 0) return;
  file.close();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint place = form.rect().center();
  QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(&form, &enter);
  QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(&form, &drop);
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: render-windows FOLDER\n";
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::cerr << "render-windows: cannot make " << argv[1] << '\n';
    return 1;
  }
  kirlat::MainWindow form;
  kirlat::AboutBox aboutBox(&form);
  form.show();
  const QTemporaryDir sampleFolder;
  ConvertASample(form, sampleFolder);
  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  bool saved = Save(form, folder.filePath(QStringLiteral("main-window-page1.png")));
  pages->setCurrentIndex(1);
  saved = Save(form, folder.filePath(QStringLiteral("main-window-page2.png"))) && saved;
  aboutBox.show();
  saved = Save(aboutBox, folder.filePath(QStringLiteral("about-box.png"))) && saved;
  return saved ? 0 : 1;
}
