// The main window, driven through its real widgets and dialogs, converting real files.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMimeData>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/native_dialogs.h"
#include <kirlat/convert.h>
#include "tests/app/dialog_view.h"
#include "tests/app/modal_actions.h"
#include "tests/support/temp_folder.h"

using kirlat::testing::Cancel;
using kirlat::testing::ChooseFile;
using kirlat::testing::ChooseFileType;
using kirlat::testing::CloseMessageBox;
using kirlat::testing::FileNameField;
using kirlat::testing::FileType;
using kirlat::testing::FileTypes;
using kirlat::testing::MessageBoxSeen;
using kirlat::testing::ModalAction;
using kirlat::testing::ModalActions;
using kirlat::testing::OpenDialog;
using kirlat::testing::TempFolder;
using kirlat::testing::TypeFileName;

namespace {

// "Да" as an SW document, and as Russian TeX in the three code pages.
const std::string kSwDocument = "\\UNICODE{0x414}\\UNICODE{0x430}\r\n";
const std::string kDa866 = "\x84\xA0";
const std::string kDa1251 = "\xC4\xE0";
const std::string kDaUtf8 = "\xD0\x94\xD0\xB0";

// Searches the whole tree below `parent` by object name and type, so a widget of another type
// under the right name counts as missing. A missing one ends the test program through qFatal,
// because the function returns a reference and has no empty value to give.
template <class Widget>
Widget& Child(QObject& parent, const char* name) {
  auto* child = parent.findChild<Widget*>(QString::fromLatin1(name));
  if (!child) qFatal("no %s", name);
  return *child;
}

QString Path(const TempFolder& folder, const std::string& name) { return QString::fromStdString(folder / name); }

// What the status line says, whole.
QString StatusText(QObject& form) { return Child<QLabel>(form, "StatusLine").toolTip(); }

// The main window with its About box, shown as at start-up without a command line.
struct Program {
  // The box is built with the form's address and then handed to the form, and both happen before
  // the window shows. The tests measure geometry and send clicks, so the constructor returns only
  // once the window is on the screen. It stops with qFatal, because QVERIFY here would leave just
  // the constructor and let the test run on.
  Program() : form({}), aboutBox(&form) {
    form.SetAboutBox(&aboutBox);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the window did not show");
  }

  template <class Widget>
  Widget& Get(const char* name) {
    return Child<Widget>(form, name);
  }

  // Presses a page's convert button, with `actions` done in the dialogs and boxes it opens.
  std::size_t Convert(int page, std::vector<ModalAction> actions) {
    // The page comes first, so that its button is visible when it is clicked. The script must
    // exist before the click, since the click does not return while the dialogs it opens are
    // showing. The result is the number of actions done: a conversion that succeeds uses 1, the
    // file choice, and one that fails uses 2, the choice and the error box.
    Get<QTabWidget>("PageControl1").setCurrentIndex(page);
    ModalActions script(std::move(actions));
    QTest::mouseClick(&Get<QToolButton>(page == 0 ? "sbConvert1" : "sbConvert2"), Qt::LeftButton);
    return script.Done();
  }

  // Drops `urls` on the current page as a file manager does, with `actions` done in the boxes that
  // follow, and waits until the files have converted.
  std::size_t Drop(const QList<QUrl>& urls, std::vector<ModalAction> actions) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint place = Get<QWidget>("PageControl1").geometry().center();
    // A drop is two events, and a target that refuses the first is not sent the second, so a
    // refused enter ends here with 0. Both events hold a pointer to `data`, which therefore has to
    // live until the drop has been handled.
    QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted()) return 0;
    // Counted before the move, which leaves `actions` without its contents.
    const std::size_t expected = actions.size();
    ModalActions script(std::move(actions));
    QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&form, &drop);
    // The files convert after the drop has ended.
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
      // Waits in steps of 20 ms for at most 5 seconds. The wait stands before the test, so events
      // are processed at least once even when no action is expected. Leaving early takes both
      // conditions: the expected actions are done and no modal window is still open.
      QTest::qWait(20);
      if (script.Done() == expected && !QApplication::activeModalWidget()) break;
    }
    // An accepted drop counts as 1 in front of the actions, so that it differs from a refused one
    // even without a box: a drop followed by one error box gives 2, a refused drop 0.
    return drop.isAccepted() ? 1 + script.Done() : 0;
  }

  // The order of these two members matters: the form is built first, so the box can take its
  // address, and destroyed last, so the box is gone before the form.
  kirlat::MainWindow form;
  kirlat::AboutBox aboutBox;
};

// Notes what an open dialog starts with, then cancels it.
struct DialogStart {
  // The text of the name field when the dialog opens: empty on a first showing, and the bare name
  // without its folder after an earlier choice.
  QString fileName;
  QString folder;
  QString filter;
};
// The action keeps a reference to `start`, so the caller's variable must outlive the script that
// runs it. The three values are read before anything in the dialog is changed.
ModalAction NoteAndCancel(DialogStart& start) {
  return [&start](QWidget& window) {
    QFileDialog& dialog = OpenDialog(window);
    start.fileName = FileNameField(dialog);
    start.folder = dialog.directory().absolutePath();
    start.filter = FileType(dialog);
    // Leaves a changed file type behind just before cancelling. If the program kept what a
    // cancelled dialog was set to, the next showing would start with type 0;
    // aDialogStartsAtTheFileChosenBefore relies on this.
    ChooseFileType(dialog, 0);
    Cancel()(window);
  };
}

// Copies `then` into the action, which runs after this function has returned. Index 1 is the "Все
// файлы" entry in both dialogs, and the type is chosen first because `then` closes the dialog.
ModalAction ChooseAllFilesAnd(ModalAction then) {
  return [then](QWidget& window) {
    ChooseFileType(OpenDialog(window), 1);
    then(window);
  };
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. A test builds its own Program, so pages, radio buttons and remembered
// file names start fresh each time. Tests that convert also make a TempFolder, let Program work
// the window, and then compare the files' bytes, the folder's list of names and the status line.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindow() {
    Program program;
    QWidget& form = program.form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("SW/SWP/SN <--> Русский TeX"));
    // The menu bar's height depends on the style and font, so it is measured and the other
    // positions are given relative to it.
    const int menuHeight = program.form.menuBar()->height();
    // The pages are one radio row higher than the form was drawn, for the third code page.
    QCOMPARE(program.Get<QTabWidget>("PageControl1").geometry(), QRect(0, menuHeight, 292, 141));
    // The status line at the foot is all the window has beyond the form.
    const QStatusBar& statusBar = program.Get<QStatusBar>("StatusBar1");
    QCOMPARE(statusBar.geometry(), QRect(0, menuHeight + 141, 292, statusBar.height()));
    QVERIFY(statusBar.height() > 0);
    // The parts stack without gaps: the menu, 141 pixels of pages and the status bar make up the
    // full height.
    QCOMPARE(form.size(), QSize(292, 141 + menuHeight + statusBar.height()));
    QVERIFY(!statusBar.isSizeGripEnabled());
    QVERIFY(program.Get<QLabel>("StatusLine").text().isEmpty());
    // Equal minimum and maximum sizes are what fix the window's size, which goes with having a
    // minimize button and no maximize button.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!form.windowIcon().isNull());
    // Centred with its frame, in the part of the screen that panels and task bars leave free.
    QCOMPARE(form.frameGeometry().center(), form.screen()->availableGeometry().center());
    // QFontInfo tells the size of the font really used, which can differ from the one asked for.
    // The check box is measured too, because a control can have a font of its own instead of the
    // window's.
    QCOMPARE(QFontInfo(form.font()).pixelSize(), 11);
    QCOMPARE(QFontInfo(program.Get<QCheckBox>("cbMerge").font()).pixelSize(), 11);
  }

  void theImages() {
    // The glyph: two 16 by 16 images side by side in a 16-colour bitmap; the icon: 32 by 32 in 16 colours.
    QFile glyphFile(QStringLiteral(":/images/hand.bmp"));
    QVERIFY(glyphFile.open(QIODevice::ReadOnly));
    // The size follows from the format: 14 bytes of file header, 40 of info header, 16 palette
    // entries of 4 bytes, and 16 rows of 32 pixels at half a byte each. That is 14 + 40 + 64 + 256
    // = 374, so a bitmap saved with more colours or another header fails here.
    QCOMPARE(glyphFile.size(), 374);
    const QImage glyph(QStringLiteral(":/images/hand.bmp"));
    QCOMPARE(glyph.size(), QSize(32, 16));
    QCOMPARE(glyph.colorCount(), 16);
    const QImage icon(QStringLiteral(":/images/kirlat.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    // colorCount is 0 for an image without a palette, so the lower bound matters as much as the
    // upper one: a true-colour icon would pass the second test alone.
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
  }

  // Positions are relative to the parent named in the row. The radio rows are 21 pixels apart, at
  // 14, 35 and 56, and the last ends at 77, inside the group's 81. The group ends at 4 + 81 = 85,
  // and the check box starts just below it at 89. The space in front of 866 belongs to the
  // expected text.
  void theControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    // A third radio row below the first two; the check box below the group moves down with it.
    QTest::newRow("rg1") << "rg1" << "TabSheet1" << QRect(4, 4, 200, 81) << "Получить кодовую таблицу";
    QTest::newRow("rg1 item 0") << "rg1Item0" << "rg1" << QRect(8, 14, 190, 21) << " 866 (DOS альтернативная)";
    QTest::newRow("rg1 item 1") << "rg1Item1" << "rg1" << QRect(8, 35, 190, 21) << "1251 (MS Windows)";
    QTest::newRow("rg1 item 2") << "rg1Item2" << "rg1" << QRect(8, 56, 190, 21) << "65001 (UTF-8)";
    QTest::newRow("cbMerge") << "cbMerge" << "TabSheet1" << QRect(12, 89, 161, 17) << "Слияние коротких строк";
    QTest::newRow("sbConvert1") << "sbConvert1" << "TabSheet1" << QRect(220, 16, 32, 32) << "";
    QTest::newRow("rg2") << "rg2" << "TabSheet2" << QRect(4, 4, 200, 81) << "Исходная кодовая таблица";
    QTest::newRow("rg2 item 0") << "rg2Item0" << "rg2" << QRect(8, 14, 190, 21) << " 866 (DOS альтернативная)";
    QTest::newRow("rg2 item 1") << "rg2Item1" << "rg2" << QRect(8, 35, 190, 21) << "1251 (MS Windows)";
    QTest::newRow("rg2 item 2") << "rg2Item2" << "rg2" << QRect(8, 56, 190, 21) << "65001 (UTF-8)";
    QTest::newRow("sbConvert2") << "sbConvert2" << "TabSheet2" << QRect(220, 16, 32, 32) << "";
  }
  void theControls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    Program program;
    auto& control = program.Get<QWidget>(name.toLatin1());
    QCOMPARE(control.parentWidget()->objectName(), parent);
    QCOMPARE(control.pos(), geometry.topLeft());
    // The check box may grow to the right to show its text in a wider font.
    QVERIFY(control.width() >= geometry.width());
    QCOMPARE(control.height(), geometry.height());
    // A control narrower than its size hint would cut off its text. The group box is let off,
    // since its width is set by the form and not by its title.
    QVERIFY(control.width() >= control.sizeHint().width() || qobject_cast<QGroupBox*>(&control));
    // Buttons and group boxes keep their text under different properties. A control that is
    // neither would leave `shown` empty and fail any row that expects text.
    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) shown = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(&control)) shown = group->title();
    QCOMPARE(shown, text);
  }

  void thePagesAndDefaults() {
    Program program;
    auto& pages = program.Get<QTabWidget>("PageControl1");
    QCOMPARE(pages.count(), 2);
    QCOMPARE(pages.currentIndex(), 0);
    QCOMPARE(pages.widget(0)->objectName(), QStringLiteral("TabSheet1"));
    QCOMPARE(pages.tabText(0), QString::fromUtf8("SW --> Русский ТеХ"));
    QCOMPARE(pages.tabText(1), QString::fromUtf8("Русский ТеХ --> SW"));
    // The pages write ТеХ in Cyrillic letters; the caption writes TeX in Latin ones.
    QVERIFY(pages.tabText(0).endsWith(QString::fromUtf8("\u0422\u0435\u0425")));
    QVERIFY(program.form.windowTitle().endsWith(QStringLiteral("TeX")));
    // These three defaults are what later tests count on when they convert without touching a
    // control: code page 866 on both pages, with merging on.
    QVERIFY(program.Get<QRadioButton>("rg1Item0").isChecked());
    QVERIFY(program.Get<QRadioButton>("rg2Item0").isChecked());
    QVERIFY(program.Get<QCheckBox>("cbMerge").isChecked());
  }

  void theConvertButtons() {
    Program program;
    for (const char* name : {"sbConvert1", "sbConvert2"}) {
      auto& button = program.Get<QToolButton>(name);
      QVERIFY(button.autoRaise());
      QCOMPARE(button.toolTip(), QString::fromUtf8("Преобразовать"));
      // StrongFocus takes the focus by Tab as well as by click; the tests of the tab order and of
      // the button keys depend on it.
      QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
      QVERIFY(button.text().isEmpty());
      // The glyph file holds two images side by side, so asking for one state must give a single
      // 16 by 16 picture and not the 32 by 16 strip.
      const QImage normal = button.icon().pixmap(16, 16, QIcon::Normal).toImage();
      const QImage disabled = button.icon().pixmap(16, 16, QIcon::Disabled).toImage();
      QCOMPARE(normal.size(), QSize(16, 16));
      QVERIFY2(normal != disabled, "the disabled state has the grey hand");
      // The bottom left corner must be fully transparent, or the picture's background would show
      // as a square on the button.
      QCOMPARE(qAlpha(normal.pixel(0, 15)), 0);
      // Saturation tells colour from grey: above 0 at this point of the normal picture, and
      // exactly 0 at the same point of the disabled one.
      QVERIFY(normal.pixelColor(6, 6).saturation() > 0);
      QCOMPARE(disabled.pixelColor(6, 6).saturation(), 0);
    }
  }

  void theTabOrder() {
    Program program;
    // The convert buttons come last on their pages, so that a keyboard user chooses, then converts.
    const QStringList expected{"PageControl1", "rg1Item0", "rg1Item1", "rg1Item2",  "cbMerge",
                               "sbConvert1",   "rg2Item0", "rg2Item1", "rg2Item2", "sbConvert2"};
    QStringList order;
    // The focus chain is a ring, so the walk starts at the page control and ends on coming back to
    // it; do-while lets the start itself be counted. The chain also holds widgets of the page that
    // is not showing, which is why one walk finds the controls of both pages. Qt's inner widgets
    // are in it too, and the test against `expected` leaves them out.
    QWidget* widget = &program.Get<QWidget>("PageControl1");
    do {
      if (widget->focusPolicy() & Qt::TabFocus && expected.contains(widget->objectName())) order << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != &program.Get<QWidget>("PageControl1"));
    QCOMPARE(order, expected);
  }

  // Return and Enter are separate key codes, one on the main keyboard and one on the keypad, so
  // both appear. The dialog's name proves that the key pressed the button of the page that is
  // showing.
  void aFocusedConvertButtonIsPressedByItsKeys_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("page 1, Space") << 0 << int(Qt::Key_Space) << "OpenDialog1";
    QTest::newRow("page 1, Return") << 0 << int(Qt::Key_Return) << "OpenDialog1";
    QTest::newRow("page 2, Enter") << 1 << int(Qt::Key_Enter) << "OpenDialog2";
    QTest::newRow("page 2, Space") << 1 << int(Qt::Key_Space) << "OpenDialog2";
  }
  void aFocusedConvertButtonIsPressedByItsKeys() {
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(QString, dialog);
    Program program;
    program.Get<QTabWidget>("PageControl1").setCurrentIndex(page);
    // Reached as a keyboard user reaches it: Tab from the control before it.
    program.Get<QWidget>(page == 0 ? "cbMerge" : "rg2Item2").setFocus();
    // Tab goes to whichever widget has the focus at that moment, and the next line makes sure that
    // it landed on the convert button. Without that check, the key below could go to another
    // control and the failure would be harder to read.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &program.Get<QWidget>(page == 0 ? "sbConvert1" : "sbConvert2"));
    DialogStart start;
    QString shown;
    ModalActions script({[&](QWidget& window) {
      shown = window.objectName();
      NoteAndCancel(start)(window);
    }});
    // Does not return until the dialog has closed, so `shown` is already filled in when it is
    // compared.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(script.Done(), std::size_t{1});
    QCOMPARE(shown, dialog);
  }

  void theShortcutKeys_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("modal");      // the modal window the keys open, if any
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<bool>("windowOpen");
    QTest::newRow("Ctrl+O, page 1") << 0 << QKeySequence(Qt::CTRL | Qt::Key_O) << "OpenDialog1" << 0 << true;
    QTest::newRow("Ctrl+O, page 2") << 1 << QKeySequence(Qt::CTRL | Qt::Key_O) << "OpenDialog2" << 1 << true;
    QTest::newRow("F1") << 1 << QKeySequence(Qt::Key_F1) << "AboutBox" << 1 << true;
    QTest::newRow("Ctrl+Q") << 0 << QKeySequence(Qt::CTRL | Qt::Key_Q) << "" << 0 << false;
    // With two pages, the next page after the last is the first, so the rows for page 2 expect to
    // arrive at index 0.
    QTest::newRow("Ctrl+Tab, page 1") << 0 << QKeySequence(Qt::CTRL | Qt::Key_Tab) << "" << 1 << true;
    QTest::newRow("Ctrl+Tab, page 2") << 1 << QKeySequence(Qt::CTRL | Qt::Key_Tab) << "" << 0 << true;
    QTest::newRow("Ctrl+PageDown, page 1") << 0 << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << "" << 1 << true;
    QTest::newRow("Ctrl+PageDown, page 2") << 1 << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << "" << 0 << true;
  }
  void theShortcutKeys() {
    QFETCH(int, page);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, modal);
    QFETCH(int, pageAfter);
    QFETCH(bool, windowOpen);
    Program program;
    // Shortcuts act in the active window, and a window can be on the screen without being active
    // yet, so the test waits for that before it sends keys.
    program.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.form));
    auto& pages = program.Get<QTabWidget>("PageControl1");
    pages.setCurrentIndex(page);
    // The keys work wherever the focus is on the page.
    program.Get<QWidget>(page == 0 ? "rg1Item0" : "rg2Item0").setFocus();
    QString shown;
    ModalActions script({[&](QWidget& window) {
      shown = window.objectName();
      Cancel()(window);
    }});
    QTest::keySequence(&program.form, keys);
    // A row with an empty `modal` expects no window at all: the script then has nothing to work
    // on, counts 0, and `shown` stays empty.
    QCOMPARE(script.Done(), modal.isEmpty() ? std::size_t{0} : std::size_t{1});
    QCOMPARE(shown, modal);
    QCOMPARE(pages.currentIndex(), pageAfter);
    // After Ctrl+Q the form can still be asked whether it is visible: it is a member of `program`,
    // so closing hides it and does not destroy it.
    QCOMPARE(program.form.isVisible(), windowOpen);
  }

  void theMenu() {
    Program program;
    QMenuBar* bar = program.form.menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    const QList<QAction*> top = bar->actions();
    QCOMPARE(top.size(), 2);
    // The two entries are of different kinds: the first opens the menu N1, while the second is the
    // action N4 placed on the bar itself, which acts at once without a menu.
    QCOMPARE(top[0]->menu(), &program.Get<QMenu>("N1"));
    QCOMPARE(top[0]->text(), QString::fromUtf8("Файл"));
    QCOMPARE(top[1], &program.Get<QAction>("N4"));
    QCOMPARE(top[1]->text(), QStringLiteral("?"));
    QCOMPARE(program.Get<QMenu>("N1").actions(), QList<QAction*>{&program.Get<QAction>("N2")});
    QCOMPARE(program.Get<QAction>("N2").text(), QString::fromUtf8("Выход"));
    // The menu shows neither key names nor underlined letters. F1 and Ctrl+Q work all the same in
    // theShortcutKeys, so those keys are bound apart from these actions; giving an action the same
    // key as well would make the shortcut ambiguous in Qt.
    for (QAction* action : {top[0], top[1], &program.Get<QAction>("N2")}) {
      QVERIFY(action->shortcut().isEmpty());
      QVERIFY(!action->text().contains('&'));
    }
  }

  void theOpenDialogs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("OpenDialog1") << "OpenDialog1" << "Открыть файл SW/SWP/SN Document"
                                 << QStringList{"SW/SWP/SN Document (*.tex)", "Все файлы"};
    QTest::newRow("OpenDialog2") << "OpenDialog2" << "Открыть файл LaTeX (с кириллическим текстом)"
                                 << QStringList{"LaTeX (*.tex)", "Все файлы"};
  }
  void theOpenDialogs() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, filters);
    Program program;
    auto& dialog = program.Get<QFileDialog>(name.toLatin1());
    QCOMPARE(dialog.windowTitle(), title);
    // The dialog is the system's own just where kNativeFileDialogs is true, and otherwise Qt's.
    // The helpers that read and work the dialog follow the same division.
    QCOMPARE(dialog.testOption(QFileDialog::DontUseNativeDialog), !kirlat::kNativeFileDialogs);
    QVERIFY(!dialog.testOption(QFileDialog::ReadOnly));
    // AnyFile lets a name be accepted that does not exist, so a mistyped name reaches the
    // conversion and its error box. ExistingFile would have the dialog itself refuse it, and
    // aFailedConversionShowsTheErrorBox could not get that far.
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // The file types as the dialog shows them, the first chosen.
    QStringList shown;
    QString chosen;
    // The list is read while the dialog is open, because the text a user sees can differ from the
    // filter that was set: the second entry shows without its pattern.
    program.Convert(name == "OpenDialog1" ? 0 : 1, {[&](QWidget& window) {
                      shown = FileTypes(OpenDialog(window));
                      chosen = FileType(OpenDialog(window));
                      Cancel()(window);
                    }});
    QCOMPARE(shown, filters);
    QCOMPARE(chosen, filters.value(0));
    // "All files" lists every file, names without a dot too.
    QVERIFY(dialog.nameFilters().value(1).endsWith(QStringLiteral("(*)")));
  }

  // Columns `page` and `item` choose the direction and the code page, with items 0, 1 and 2
  // standing for 866, 1251 and 65001. The SW document ends in a line break, and the expected bytes
  // keep it.
  void aConversionUsesItsPagesCodePage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("item");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray sw = QByteArray::fromStdString(kSwDocument);
    QTest::newRow("SW to 866") << 0 << 0 << sw << QByteArray::fromStdString(kDa866 + "\r\n");
    QTest::newRow("SW to 1251") << 0 << 1 << sw << QByteArray::fromStdString(kDa1251 + "\r\n");
    QTest::newRow("866 to SW") << 1 << 0 << QByteArray::fromStdString(kDa866) << QByteArray("\\UNICODE{0x414}\\UNICODE{0x430}");
    // The input is the 866 bytes on purpose. Read as 1251, 0x84 is U+201E and 0xA0 is U+00A0, so
    // the row fails if the page falls back to 866, which would give U+0414 and U+0430.
    QTest::newRow("1251 to SW") << 1 << 1 << QByteArray::fromStdString(kDa866)
                                << QByteArray("\\UNICODE{0x201E}\\UNICODE{0xA0}");
    QTest::newRow("SW to 65001") << 0 << 2 << sw << QByteArray::fromStdString(kDaUtf8 + "\r\n");
    QTest::newRow("65001 to SW") << 1 << 2 << QByteArray::fromStdString(kDaUtf8)
                                 << QByteArray("\\UNICODE{0x414}\\UNICODE{0x430}");
  }
  void aConversionUsesItsPagesCodePage() {
    QFETCH(int, page);
    QFETCH(int, item);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    TempFolder folder;
    folder.Write("paper.tex", input.toStdString());
    Program program;
    const QString group = page == 0 ? "rg1" : "rg2";
    // A click without a point goes to the centre of the widget, which in a row 190 pixels wide can
    // lie beyond the text. The point (8, 10) is at the left, on the round mark.
    QTest::mouseClick(&program.Get<QRadioButton>((group + "Item" + QString::number(item)).toLatin1()), Qt::LeftButton,
                      {}, QPoint(8, 10));
    // One action done means that the file was chosen and no error box followed.
    QCOMPARE(program.Convert(page, {ChooseFile(Path(folder, "paper.tex"))}), std::size_t{1});
    QCOMPARE(QByteArray::fromStdString(folder.Read("paper.tex")), expected);
    // The backup must hold the input byte for byte, whatever the conversion made of it.
    QCOMPARE(QByteArray::fromStdString(folder.Read("paper.~te")), input);
    QVERIFY(!QApplication::overrideCursor());
  }

  // UTF-8 text read as 866 or 1251 would give escapes of the wrong letters: the box says which
  // code page the file wants, and the file stays as it is.
  void utf8TextIsRefusedInTheOldCodePages_data() {
    QTest::addColumn<int>("item");
    QTest::newRow("866") << 0;
    QTest::newRow("1251") << 1;
  }
  void utf8TextIsRefusedInTheOldCodePages() {
    QFETCH(int, item);
    TempFolder folder;
    folder.Write("paper.tex", kDaUtf8);
    Program program;
    program.Get<QTabWidget>("PageControl1").setCurrentIndex(1);
    QTest::mouseClick(&program.Get<QRadioButton>(("rg2Item" + QString::number(item)).toLatin1()), Qt::LeftButton, {},
                      QPoint(8, 10));
    MessageBoxSeen seen;
    // Two actions: the file choice, then the box with the refusal. A conversion that went through
    // would open no box and give 1.
    QCOMPARE(program.Convert(1, {ChooseFile(Path(folder, "paper.tex")), CloseMessageBox(seen)}), std::size_t{2});
    QCOMPARE(seen.text, QStringLiteral("The file is UTF-8 text; convert it with code page 65001."));
    // The folder still holds one name, so the refusal leaves no backup or half-written file
    // behind.
    QCOMPARE(folder.Names(), std::vector<std::string>{"paper.tex"});
    QCOMPARE(folder.Read("paper.tex"), kDaUtf8);
  }

  // Each file dropped converts with the page's settings, as if chosen in its dialog; one that fails
  // shows its box, named, and the next converts all the same.
  void droppedFilesConvertWithThePagesSettings_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("status");
    // The first page with 1251 and without merging; the second with 1251.
    QTest::newRow("SW to Russian TeX") << 0 << QByteArray("\\UNICODE{0x414}\\UNICODE{0x430} \r\nnext\r\n")
                                       << QByteArray("\xC4\xE0 \r\nnext\r\n") << "b.tex: 1251, backup b.~te";
    QTest::newRow("Russian TeX to SW") << 1 << QByteArray("\xC4\xE0") << QByteArray("\\UNICODE{0x414}\\UNICODE{0x430}")
                                       << "b.tex: SW, backup b.~te";
  }
  void droppedFilesConvertWithThePagesSettings() {
    QFETCH(int, page);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(QString, status);
    TempFolder folder;
    folder.Write("b.tex", input.toStdString());
    Program program;
    program.Get<QTabWidget>("PageControl1").setCurrentIndex(page);
    QTest::mouseClick(&program.Get<QRadioButton>(page == 0 ? "rg1Item1" : "rg2Item1"), Qt::LeftButton, {}, QPoint(8, 10));
    // Merging is on at the start, so one click turns it off. The second page has no such box.
    if (page == 0) QTest::mouseClick(&program.Get<QCheckBox>("cbMerge"), Qt::LeftButton, {}, QPoint(6, 8));
    MessageBoxSeen seen;
    // a.tex is not written to the folder, so the first file fails. The failing one stands first to
    // show that the file after it still converts.
    const QList<QUrl> urls{QUrl::fromLocalFile(Path(folder, "a.tex")), QUrl::fromLocalFile(Path(folder, "b.tex"))};
    QCOMPARE(program.Drop(urls, {CloseMessageBox(seen)}), std::size_t{2});
    QCOMPARE(seen.caption, QStringLiteral("Kirlat"));
    // The name stands in front of the message because a drop can bring several files. After a
    // choice in the dialog the same error reads just "File not found."
    QCOMPARE(seen.text, QStringLiteral("a.tex: File not found."));
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QVERIFY2(!seen.busyCursor, "the cursor is back before the box shows");
    QCOMPARE(QByteArray::fromStdString(folder.Read("b.tex")), expected);
    QCOMPARE(QByteArray::fromStdString(folder.Read("b.~te")), input);
    // The names are expected in byte order: "~" is 0x7E and "t" is 0x74, so the backup comes
    // second. a.tex is absent, since its failure creates nothing.
    QCOMPARE(folder.Names(), (std::vector<std::string>{"b.tex", "b.~te"}));
    QCOMPARE(StatusText(program.form), status);
    QVERIFY(!QApplication::overrideCursor());
    // A drop changes no dialog: each still starts empty.
    DialogStart start;
    program.Convert(page, {NoteAndCancel(start)});
    QVERIFY(start.fileName.isEmpty());
  }

  void aDropOfWhatIsNotALocalFileDoesNothing() {
    TempFolder folder;
    folder.Write("paper.tex", kSwDocument);
    Program program;
    // The second address carries the path of a file that does exist on this machine. Looking at
    // the path without the scheme would convert it, and the checks below would see the backup.
    const QList<QUrl> urls{QUrl(QStringLiteral("https://example.org/paper.tex")),
                           QUrl(QStringLiteral("sftp://host") + Path(folder, "paper.tex"))};
    QCOMPARE(program.Drop(urls, {}), std::size_t{0});
    QCOMPARE(program.Drop({}, {}), std::size_t{0});
    // Dropped files convert after the event has been handled, so a conversion started by mistake
    // needs this time to show itself.
    QTest::qWait(50);
    QCOMPARE(folder.Names(), std::vector<std::string>{"paper.tex"});
    QVERIFY(StatusText(program.form).isEmpty());
  }

  // The status line names the file and what it holds now; a failure leaves it as it was.
  void theStatusLineTellsWhatWasDone() {
    TempFolder folder;
    folder.Write("paper.tex", kSwDocument);
    folder.Write("notes.old.tex", kDa866);
    Program program;
    QCOMPARE(program.Convert(0, {ChooseFile(Path(folder, "paper.tex"))}), std::size_t{1});
    QCOMPARE(StatusText(program.form), QStringLiteral("paper.tex: 866, backup paper.~te"));
    QCOMPARE(program.Get<QLabel>("StatusLine").text(), StatusText(program.form));
    MessageBoxSeen seen;
    // missing.tex does not exist, so the box appears, and the line must go on telling of the last
    // conversion that succeeded.
    QCOMPARE(program.Convert(0, {ChooseFile(Path(folder, "missing.tex")), CloseMessageBox(seen)}), std::size_t{2});
    QCOMPARE(StatusText(program.form), QStringLiteral("paper.tex: 866, backup paper.~te"));
    QCOMPARE(program.Convert(1, {ChooseFile(Path(folder, "notes.old.tex"))}), std::size_t{1});
    QCOMPARE(StatusText(program.form), QStringLiteral("notes.old.tex: SW, backup notes.old.~te"));
    // What the conversion lost follows, in the words the command line uses.
    folder.Write("quoted.tex", "\\UNICODE{0xAB}" + kSwDocument);
    QCOMPARE(program.Convert(0, {ChooseFile(Path(folder, "quoted.tex"))}), std::size_t{1});
    QCOMPARE(StatusText(program.form),
             QStringLiteral("quoted.tex: 866, backup quoted.~te; warning: 1 character has no place in code page 866 "
                            "and became \"?\"; the first, U+00AB, is on line 1."));
  }

  // A name too long for the line is cut in its middle, and the window keeps its width.
  void aLongNameKeepsTheWindowsWidth() {
    TempFolder folder;
    // 120 letters and the extension make 124 characters: short enough for common file systems,
    // which allow 255, and far too wide for a window of 292 pixels.
    const std::string name = std::string(120, 'x') + ".tex";
    folder.Write(name, kSwDocument);
    Program program;
    QCOMPARE(program.Convert(0, {ChooseFile(Path(folder, name))}), std::size_t{1});
    // Lets pending layout events run, since a label that widened the window would do so only then.
    QTest::qWait(20);
    auto& line = program.Get<QLabel>("StatusLine");
    // The tool tip keeps the whole text while the label shows it cut, so the full name can still
    // be read. U+2026 below is the ellipsis that marks the cut.
    QVERIFY(StatusText(program.form).startsWith(QString::fromStdString(name)));
    QVERIFY(line.text().contains(QChar(0x2026)));
    QVERIFY(line.fontMetrics().horizontalAdvance(line.text()) <= line.contentsRect().width());
    QCOMPARE(program.form.width(), 292);
  }

  void mergingFollowsTheCheckBox() {
    const std::string document = "\\UNICODE{0x414}\\UNICODE{0x430} \r\nnext\r\n";
    TempFolder folder;
    folder.Write("off.tex", document);
    folder.Write("on.tex", document);
    folder.Write("engine.tex", document);
    Program program;
    // The box is checked at the start, so on.tex goes first. One click then turns merging off for
    // off.tex.
    QCOMPARE(program.Convert(0, {ChooseFile(Path(folder, "on.tex"))}), std::size_t{1});
    QTest::mouseClick(&program.Get<QCheckBox>("cbMerge"), Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(!program.Get<QCheckBox>("cbMerge").isChecked());
    QCOMPARE(program.Convert(0, {ChooseFile(Path(folder, "off.tex"))}), std::size_t{1});
    QCOMPARE(folder.Read("off.tex"), std::string("\x84\xA0 \r\nnext\r\n"));
    // Runs the engine directly on a third copy of the same document, with code page 866 and
    // merging on. Equal bytes show that the window passes its settings on unchanged.
    kirlat::ConvertFromSW(866, true, folder / "engine.tex");
    QCOMPARE(folder.Read("on.tex"), folder.Read("engine.tex"));
    // Equality alone would also hold if neither copy had been merged. This looks at the result
    // itself: the line break is gone and "next" follows the space.
    QVERIFY2(folder.Read("on.tex").starts_with("\x84\xA0 next"), "the short line was joined");
  }

  void thePagesChooseIndependently() {
    TempFolder folder;
    folder.Write("paper.tex", kDa866);
    Program program;
    // Sets the first page to 1251 and leaves the second at 866. If they shared one setting, the
    // bytes 84 A0 would be read as 1251 and give U+201E and U+00A0 in place of the two letters.
    QTest::mouseClick(&program.Get<QRadioButton>("rg1Item1"), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(program.Get<QRadioButton>("rg1Item1").isChecked());
    QVERIFY(program.Get<QRadioButton>("rg2Item0").isChecked());
    QCOMPARE(program.Convert(1, {ChooseFile(Path(folder, "paper.tex"))}), std::size_t{1});
    QCOMPARE(folder.Read("paper.tex"), std::string("\\UNICODE{0x414}\\UNICODE{0x430}"));
    QVERIFY(program.Get<QRadioButton>("rg1Item1").isChecked());
  }

  void aFailedConversionShowsTheErrorBox() {
    TempFolder folder;
    Program program;
    // Both settings are moved away from their defaults first, so that the checks after the error
    // would notice if the failure had reset them.
    QTest::mouseClick(&program.Get<QRadioButton>("rg1Item1"), Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(&program.Get<QCheckBox>("cbMerge"), Qt::LeftButton, {}, QPoint(6, 8));
    MessageBoxSeen seen;
    QCOMPARE(program.Convert(0, {ChooseFile(Path(folder, "typed.tex")), CloseMessageBox(seen)}), std::size_t{2});
    QCOMPARE(seen.caption, QStringLiteral("Kirlat"));
    QCOMPARE(seen.text, QStringLiteral("File not found."));
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QCOMPARE(seen.buttons, int(QMessageBox::Ok));
    QVERIFY2(!seen.busyCursor, "the cursor is back before the box shows");
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(program.form.isVisible());
    QVERIFY(program.Get<QRadioButton>("rg1Item1").isChecked());
    QVERIFY(!program.Get<QCheckBox>("cbMerge").isChecked());
    QCOMPARE(program.Get<QTabWidget>("PageControl1").currentIndex(), 0);
    // The failed conversion must not create the file that was named, nor a backup of it.
    QVERIFY(folder.Names().empty());
    DialogStart start;
    program.Convert(0, {NoteAndCancel(start)});
    // The name is remembered although its conversion failed, so the user can correct it without
    // typing it again.
    QCOMPARE(start.fileName, QStringLiteral("typed.tex"));
  }

  void aDialogStartsAtTheFileChosenBefore() {
    TempFolder folder;
    folder.Write("first.tex", kSwDocument);
    Program program;
    // Chooses the second file type along with the file. The first type is the default, so finding
    // it at the next showing would not prove that anything was remembered.
    QCOMPARE(program.Convert(0, {ChooseAllFilesAnd(ChooseFile(Path(folder, "first.tex")))}), std::size_t{1});
    DialogStart start;
    QCOMPARE(program.Convert(0, {NoteAndCancel(start)}), std::size_t{1});
    QCOMPARE(start.fileName, QStringLiteral("first.tex"));
    QCOMPARE(start.folder, QString::fromStdString(folder.Path()));
    QCOMPARE(start.filter, QString::fromUtf8("Все файлы"));
    // The cancelled showing chose another file type; the next one starts as before it.
    DialogStart again;
    program.Convert(0, {NoteAndCancel(again)});
    // `again` is filled after a showing that was set to type 0 and cancelled. It must equal
    // `start`, which means that a cancelled dialog goes back to the last accepted choice.
    QCOMPARE(again.fileName, start.fileName);
    QCOMPARE(again.filter, start.filter);
    // Each page has its own dialog.
    DialogStart other;
    program.Convert(1, {NoteAndCancel(other)});
    QVERIFY(other.fileName.isEmpty());
  }

  void aCancelledDialogConvertsNothing() {
    TempFolder folder;
    folder.Write("paper.tex", kSwDocument);
    Program program;
    for (int page : {0, 1}) {
      QCOMPARE(program.Convert(page, {[&](QWidget& dialog) {
                 // The name is typed in full before cancelling, so the test covers a dialog that
                 // already holds a file that could be converted, not just an empty one.
                 TypeFileName(OpenDialog(dialog), Path(folder, "paper.tex"));
                 Cancel()(dialog);
               }}),
               std::size_t{1});
    }
    QCOMPARE(folder.Names(), std::vector<std::string>{"paper.tex"});
    QCOMPARE(folder.Read("paper.tex"), kSwDocument);
    QVERIFY(!QApplication::overrideCursor());
  }

  void theQuestionMarkShowsTheAboutBoxModally() {
    Program program;
    bool modal = false;
    ModalActions script({[&](QWidget& window) {
      // The box is open only while this action runs, so its state is noted here and checked
      // afterwards. QVERIFY inside the lambda would return from the lambda alone, before the click
      // on OK, and leave the box open.
      modal = &window == &program.aboutBox && program.aboutBox.isModal() &&
              QApplication::activeModalWidget() == &program.aboutBox;
      QTest::mouseClick(&Child<QPushButton>(window, "OKButton"), Qt::LeftButton);
    }});
    // Returns once OK has closed the box, which is why its being hidden can be checked straight
    // after.
    program.Get<QAction>("N4").trigger();
    QCOMPARE(script.Done(), std::size_t{1});
    QVERIFY(modal);
    QVERIFY(!program.aboutBox.isVisible());
    QVERIFY(program.form.isVisible());
  }

  void exitClosesTheWindow() {
    Program program;
    program.Get<QAction>("N2").trigger();
    // The window object still exists here as part of `program`, so closing must hide it without
    // deleting it.
    QVERIFY(!program.form.isVisible());
  }
};

// Supplies main with a QApplication, which the widgets need, and runs the slots. The moc file has
// to be included below because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
