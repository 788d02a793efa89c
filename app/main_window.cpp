#include "app/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMimeData>
#include <QPixmap>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "app/about_box.h"
#include "app/conversion_summary.h"
#include "app/engine_text.h"
#include "app/error_report.h"
#include "app/screen_centre.h"
#include "app/shell_font.h"
#include "app/status_line.h"
#include "app/wait_cursor.h"
#include <kirlat/convert.h>
#include "ui_main_window.h"

namespace kirlat {

namespace {

// The speed buttons' bitmap holds two 16 by 16 images side by side: the hand in colour for use,
// the same hand in greys for the disabled state. Its bottom-left pixel gives the colour that is
// transparent in both.
QIcon GlyphIcon() {
  const QImage glyph(QStringLiteral(":/images/hand.bmp"));
  QPixmap pixmap = QPixmap::fromImage(glyph);
  pixmap.setMask(pixmap.createMaskFromColor(glyph.pixelColor(0, glyph.height() - 1), Qt::MaskInColor));
  const int half = glyph.width() / 2;
  QIcon icon;
  icon.addPixmap(pixmap.copy(0, 0, half, glyph.height()), QIcon::Normal);
  icon.addPixmap(pixmap.copy(half, 0, half, glyph.height()), QIcon::Disabled);
  return icon;
}

// A radio group's items are code pages 866, 1251 and 65001, in this order.
int CodePageOf(const QRadioButton& item866, const QRadioButton& item1251) {
  if (item866.isChecked()) return 866;
  return item1251.isChecked() ? 1251 : 65001;
}

// The dropped files that are on this machine; a web address or a remote file converts nothing.
QStringList LocalFiles(const QMimeData& dropped) {
  QStringList files;
  for (const QUrl& url : dropped.urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

// "Все файлы" (all files) is "*": "*.*" would leave out the many names here that have no dot.
MainWindow::MainWindow()
    : ui(std::make_unique<Ui::MainWindow>()),
      fromSWDialog_(this, QStringLiteral("Открыть файл SW/SWP/SN Document"),
                    {{QStringLiteral("SW/SWP/SN Document (*.tex)"), QStringLiteral("*.tex")},
                     {QStringLiteral("Все файлы"), QStringLiteral("*")}}),
      toSWDialog_(this, QStringLiteral("Открыть файл LaTeX (с кириллическим текстом)"),
                  {{QStringLiteral("LaTeX (*.tex)"), QStringLiteral("*.tex")},
                   {QStringLiteral("Все файлы"), QStringLiteral("*")}}) {
  ui->setupUi(this);
  setFont(ShellFont());
  ui->N1->setFont(ShellFont());
  fromSWDialog_.setObjectName(QStringLiteral("OpenDialog1"));
  toSWDialog_.setObjectName(QStringLiteral("OpenDialog2"));

  // The system's font may be wider than the one the layout was drawn for: the check box grows to
  // show its whole text, into the free space to its right.
  ui->cbMerge->resize(std::max(ui->cbMerge->width(), ui->cbMerge->sizeHint().width()), ui->cbMerge->height());

  const QIcon glyph = GlyphIcon();
  ui->sbConvert1->setIcon(glyph);
  ui->sbConvert2->setIcon(glyph);

  AddStatusLine();
  setAcceptDrops(true);

  // Fixed size: the pages fill a client area of 292 by 141 pixels between the menu bar and the
  // status line. The window can be minimised, not maximised.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  connect(ui->sbConvert1, &QToolButton::clicked, this, &MainWindow::convertFromSW);
  connect(ui->sbConvert2, &QToolButton::clicked, this, &MainWindow::convertToSW);
  connect(ui->N2, &QAction::triggered, this, &MainWindow::quit);
  connect(ui->N4, &QAction::triggered, this, &MainWindow::showAbout);
  AddShortcuts();
}

// Below the pages, the line that tells what the last conversion did. It is a permanent widget of
// the status bar, so that a menu passing its (empty) tips over the bar never wipes it out.
void MainWindow::AddStatusLine() {
  statusLine_ = new StatusLine(ui->StatusBar1);
  statusLine_->setObjectName(QStringLiteral("StatusLine"));
  statusLine_->setContentsMargins(3, 0, 3, 0);
  ui->StatusBar1->addPermanentWidget(statusLine_, 1);
  ui->StatusBar1->setSizeGripEnabled(false);
}

// The keys of a desktop program, none of them in the menu, which shows as it always has.
void MainWindow::AddShortcuts() {
  const auto add = [this](QKeyCombination key, void (MainWindow::*slot)()) {
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, slot);
  };
  add(Qt::CTRL | Qt::Key_O, &MainWindow::convertOnCurrentPage);
  add(QKeyCombination(Qt::Key_F1), &MainWindow::showAbout);
  add(Qt::CTRL | Qt::Key_Q, &MainWindow::quit);
  add(Qt::CTRL | Qt::Key_Tab, &MainWindow::switchPage);
  add(Qt::CTRL | Qt::Key_PageDown, &MainWindow::switchPage);
}

MainWindow::~MainWindow() = default;

void MainWindow::SetAboutBox(AboutBox* aboutBox) { aboutBox_ = aboutBox; }

void MainWindow::OfferFile(const QString& path) {
  fromSWDialog_.Offer(path);
  QTimer::singleShot(0, this, &MainWindow::convertFromSW);
}

void MainWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) CentreOnScreen(*this);
  QMainWindow::showEvent(event);
}

void MainWindow::convertFromSW() {
  RunGuarded([this] {
    if (const std::optional<QString> path = fromSWDialog_.Execute()) ConvertFromSWFile(*path);
  });
}

void MainWindow::convertToSW() {
  RunGuarded([this] {
    if (const std::optional<QString> path = toSWDialog_.Execute()) ConvertToSWFile(*path);
  });
}

void MainWindow::ConvertFromSWFile(const QString& path) {
  const int codePage = CodePageOf(*ui->rg1Item0, *ui->rg1Item1);
  const WaitCursor waitCursor;
  const Warnings warnings = ConvertFromSW(codePage, ui->cbMerge->isChecked(), EngineText(path));
  statusLine_->Show(ConversionSummary(path, QString::number(codePage), warnings));
}

void MainWindow::ConvertToSWFile(const QString& path) {
  const int codePage = CodePageOf(*ui->rg2Item0, *ui->rg2Item1);
  const WaitCursor waitCursor;
  const Warnings warnings = ConvertToSW(codePage, EngineText(path));
  statusLine_->Show(ConversionSummary(path, QStringLiteral("SW"), warnings));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// The drop ends at once, and the files convert afterwards: the file manager they came from is not
// held while they convert and an error box waits.
void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(*event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  const bool fromSW = ui->PageControl1->currentIndex() == 0;
  QTimer::singleShot(0, this, [this, files, fromSW] {
    for (const QString& file : files)
      RunGuarded(QFileInfo(file).fileName(), [&] { fromSW ? ConvertFromSWFile(file) : ConvertToSWFile(file); });
  });
}

void MainWindow::convertOnCurrentPage() {
  if (ui->PageControl1->currentIndex() == 0)
    convertFromSW();
  else
    convertToSW();
}

// From the last page back to the first.
void MainWindow::switchPage() {
  ui->PageControl1->setCurrentIndex((ui->PageControl1->currentIndex() + 1) % ui->PageControl1->count());
}

// Closing the main window ends the program, whether from this menu item or the close box.
void MainWindow::quit() {
  RunGuarded([this] { close(); });
}

void MainWindow::showAbout() {
  RunGuarded([this] { aboutBox_->exec(); });
}

}  // namespace kirlat
