// Start-up with a display (the offscreen platform): the window application as the window library
// runs it, and the front door, which converts without building any window.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include "app/main_window.h"
#include "app/native_dialogs.h"
#include "app/program.h"
#include "app/window_application.h"
#include "tests/app/dialog_view.h"
#include "tests/app/modal_actions.h"
#include "tests/support/temp_folder.h"

using kirlat::testing::Cancel;
using kirlat::testing::FileNameField;
using kirlat::testing::ModalActions;
using kirlat::testing::OpenDialog;
using kirlat::testing::PressOpen;
using kirlat::testing::TempFolder;

namespace {

const std::string kDocument = "\\UNICODE{0x414}\\UNICODE{0x430}\r\n";

kirlat::MainWindow* VisibleMainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<kirlat::MainWindow*>(window); form && form->isVisible()) return form;
  return nullptr;
}

// Runs the window application with the files given; `whileRunning` runs once the main window is
// on screen. A program that does not end within seconds is ended by force, which fails the test
// through its result.
int Run(std::function<void(kirlat::MainWindow&)> whileRunning, const QStringList& files = {}) {
  QTimer waitForWindow;
  QObject::connect(&waitForWindow, &QTimer::timeout, [&] {
    if (kirlat::MainWindow* form = VisibleMainWindow()) {
      waitForWindow.stop();
      whileRunning(*form);
    }
  });
  waitForWindow.start(10);
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  watchdog.start(10000);
  return kirlat::RunWindowApplication(*qApp, files);
}

// Runs the window application with the files, and closes its window once `script` has done its
// one action and no modal window is left.
int RunWithFiles(const QStringList& files, const ModalActions& script) {
  QTimer closeWhenDone;
  return Run(
      [&](kirlat::MainWindow& form) {
        QObject::connect(&closeWhenDone, &QTimer::timeout, [&] {
          if (script.Done() == 1 && !QApplication::activeModalWidget()) form.close();
        });
        closeWhenDone.start(10);
      },
      files);
}

void ChooseExit(kirlat::MainWindow& form) { form.findChild<QAction*>(QStringLiteral("N2"))->trigger(); }

// What the code under test writes to a standard stream (at the descriptor, as the program writes)
// while it lives, into a file of its own.
class StreamCapture {
 public:
  explicit StreamCapture(int fd)
      : fd_(fd), saved_(::dup(fd)), captured_(::open((folder_ / "captured").c_str(), O_WRONLY | O_CREAT, 0600)) {
    ::dup2(captured_, fd_);
  }
  ~StreamCapture() {
    ::dup2(saved_, fd_);
    ::close(saved_);
    ::close(captured_);
  }
  std::string Text() const { return folder_.Read("captured"); }

 private:
  const TempFolder folder_;
  int fd_, saved_, captured_;
};

// Counts the windows shown while it lives, and closes any modal one.
class WindowsShown : public QObject {
 public:
  WindowsShown() : closeModal_({Cancel(), Cancel()}) { qApp->installEventFilter(this); }
  int Count() const { return count_ + static_cast<int>(closeModal_.Done()); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) ++count_;
    return false;
  }

 private:
  ModalActions closeModal_;
  int count_ = 0;
};

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void closingTheWindowEndsTheProgram() {
    QCOMPARE(Run([](kirlat::MainWindow& form) { form.close(); }), 0);
  }

  void exitFromTheMenuEndsTheProgram() { QCOMPARE(Run(ChooseExit), 0); }

  // As a file manager's "Open with" or a command line of files starts it: the window shows, then
  // the first page's dialog at the first file, and Enter converts that file with the page's
  // settings (866, short lines merged). The other files are left alone.
  void theFirstFileGivenFillsTheFirstDialog() {
    TempFolder folder;
    for (const char* name : {"a.tex", "b.tex", "c.tex"}) folder.Write(name, kDocument);
    QString dialogName, fileName, dialogFolder;
    bool windowShownFirst = false;
    ModalActions script({[&](QWidget& window) {
      windowShownFirst = VisibleMainWindow() != nullptr;
      dialogName = window.objectName();
      fileName = FileNameField(OpenDialog(window));
      dialogFolder = OpenDialog(window).directory().absolutePath();
      PressOpen(OpenDialog(window));
    }});
    const int status = RunWithFiles({QString::fromStdString(folder / "a.tex"), QString::fromStdString(folder / "b.tex"),
                                     QString::fromStdString(folder / "c.tex")},
                                    script);
    QCOMPARE(status, 0);
    QVERIFY(windowShownFirst);
    QCOMPARE(dialogName, QStringLiteral("OpenDialog1"));
    QCOMPARE(fileName, QStringLiteral("a.tex"));
    QCOMPARE(dialogFolder, QString::fromStdString(folder.Path()));
    QCOMPARE(folder.Read("a.tex"), std::string("\x84\xA0\r\n"));
    QCOMPARE(folder.Read("a.~te"), kDocument);
    QCOMPARE(folder.Read("b.tex"), kDocument);
    QCOMPARE(folder.Read("c.tex"), kDocument);
  }

  // Whatever the locale the test runs in, Qt's own words speak Russian as the window does: its
  // translations are found where the program is, installed or unpacked.
  void qtsOwnWordsAreRussian() {
    Run(ChooseExit);
    QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
             QString::fromUtf8("Отмена"));
    QCOMPARE(QLocale().language(), QLocale::Russian);
  }

  // Qt's own open dialog too. Explorer's, on Windows, speaks the system's language.
  void theOpenDialogSpeaksRussian() {
    if (kirlat::kNativeFileDialogs) QSKIP("the system's own open dialog speaks the system's language");
    TempFolder folder;
    folder.Write("a.tex", kDocument);
    QStringList words;
    ModalActions script({[&](QWidget& window) {
      for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
        words << window.findChild<QLabel*>(QString::fromLatin1(name))->text();
      for (QAbstractButton* button : window.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->buttons())
        words << button->text();
      QTest::keyClick(&window, Qt::Key_Escape);
    }});
    QCOMPARE(RunWithFiles({QString::fromStdString(folder / "a.tex")}, script), 0);
    QCOMPARE(script.Done(), std::size_t{1});
    QCOMPARE(words.size(), 5);
    static const QRegularExpression cyrillic(QStringLiteral("^[^A-Za-z]*[\\x{0400}-\\x{04FF}][^A-Za-z]*$"));
    for (const QString& word : words) QVERIFY2(cyrillic.match(word).hasMatch(), qPrintable(word));
  }

  void theApplicationIsNamedKirlat() {
    Run(ChooseExit);
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Kirlat"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.2.0.12"));
    QVERIFY(!QApplication::windowIcon().isNull());
  }

  // With a display and Qt running, a command line still converts on the engine alone: its outcome
  // is told by the exit status and stderr, and no window or box appears.
  void aCommandLineConvertsWithoutAWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QByteArray>("after");
    const QByteArray document = QByteArray::fromStdString(kDocument);
    QTest::newRow("converted") << "fromsw" << "paper.tex" << 0 << "" << QByteArray("\xC4\xE0\r\n");
    QTest::newRow("a missing file") << "fromsw" << "missing.tex" << 1 << "kirlat: FOLDER/missing.tex: File not found.\n"
                                    << document;
    QTest::newRow("an unknown action") << "FROMSW" << "paper.tex" << 2
                                       << "kirlat: unknown action 'FROMSW'\n"
                                          "Usage: kirlat [OPTION]... fromsw|tosw 866|1251|65001 FILE...\n"
                                          "Try 'kirlat --help' for more information.\n"
                                       << document;
  }
  void aCommandLineConvertsWithoutAWindow() {
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(int, exitStatus);
    QFETCH(QString, errors);
    QFETCH(QByteArray, after);
    TempFolder folder;
    folder.Write("paper.tex", kDocument);
    const WindowsShown windows;
    int status;
    std::string stderrText;
    {
      const StreamCapture captured(STDERR_FILENO);
      status = kirlat::RunProgram({action.toStdString(), "1251", folder / name.toStdString()});
      QTest::qWait(50);  // a queued window or box would show now
      stderrText = captured.Text();
    }
    QCOMPARE(status, exitStatus);
    QCOMPARE(QString::fromStdString(stderrText), QString(errors).replace("FOLDER", QString::fromStdString(folder.Path())));
    QCOMPARE(windows.Count(), 0);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QCOMPARE(QByteArray::fromStdString(folder.Read("paper.tex")), after);
  }
};

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
