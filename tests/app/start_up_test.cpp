// Start-up and the command-line mode with a display: the whole program as the window library runs
// it, on real files.

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <sstream>

#include "app/main_window.h"
#include "app/window_application.h"
#include "tests/app/modal_actions.h"
#include "tests/support/temp_folder.h"

using kirlat::testing::CloseMessageBox;
using kirlat::testing::MessageBoxSeen;
using kirlat::testing::ModalActions;
using kirlat::testing::TempFolder;

namespace {

const std::string kDocument = "\\UNICODE{0x414}\\UNICODE{0x430}\r\n";

kirlat::MainWindow* VisibleMainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<kirlat::MainWindow*>(window); form && form->isVisible()) return form;
  return nullptr;
}

// Runs the program; `whileRunning` runs once the main window is on screen. A program that
// does not end within seconds is ended by force, which fails the test through its result.
int Run(const std::vector<std::string>& arguments, std::function<void(kirlat::MainWindow&)> whileRunning = {}) {
  QTimer waitForWindow;
  QObject::connect(&waitForWindow, &QTimer::timeout, [&] {
    if (kirlat::MainWindow* form = VisibleMainWindow()) {
      waitForWindow.stop();
      whileRunning(*form);
    }
  });
  if (whileRunning) waitForWindow.start(10);
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  watchdog.start(10000);
  return kirlat::RunWindowApplication(*qApp, arguments);
}

void ChooseExit(kirlat::MainWindow& form) { form.findChild<QAction*>(QStringLiteral("N2"))->trigger(); }

// What the code under test writes to stderr while it lives.
class StderrCapture {
 public:
  StderrCapture() : old_(std::cerr.rdbuf(captured_.rdbuf())) {}
  ~StderrCapture() { std::cerr.rdbuf(old_); }
  std::string Text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* old_;
};

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void aConversionEndsTheProgramByItself() {
    TempFolder folder;
    folder.Write("paper.tex", kDocument);
    QCOMPARE(Run({"fromsw", "1251", folder / "paper.tex"}), 0);
    QCOMPARE(folder.Read("paper.tex"), std::string("\xC4\xE0\r\n"));
    QCOMPARE(folder.Read("paper.~te"), kDocument);
  }

  void aFailedConversionShowsTheErrorBoxThenTheWindow() {
    TempFolder folder;
    MessageBoxSeen seen;
    ModalActions actions({CloseMessageBox(seen)});
    bool windowShown = false;
    const int status = Run({"fromsw", "866", folder / "missing.tex"}, [&](kirlat::MainWindow& form) {
      windowShown = true;
      ChooseExit(form);
    });
    QCOMPARE(actions.Done(), std::size_t{1});
    QCOMPARE(seen.caption, QStringLiteral("Kirlat"));
    QCOMPARE(seen.text, QStringLiteral("File not found."));
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QCOMPARE(seen.buttons, int(QMessageBox::Ok));
    QVERIFY2(!seen.anyOtherWindowVisible, "the box comes before any window");
    QVERIFY(windowShown);
    QCOMPARE(status, 1);
    QVERIFY(folder.Names().empty());
  }

  void refusedArgumentsEndTheProgram_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("name");
    QTest::newRow("action in capitals") << "FROMSW" << "866" << "paper.tex";
    QTest::newRow("unknown code page") << "fromsw" << "855" << "paper.tex";
    QTest::newRow("code page with a leading zero") << "tosw" << "0866" << "paper.tex";
    QTest::newRow("no file name") << "fromsw" << "1251" << "";
  }
  void refusedArgumentsEndTheProgram() {
    QFETCH(QString, action);
    QFETCH(QString, codePage);
    QFETCH(QString, name);
    TempFolder folder;
    folder.Write("paper.tex", kDocument);
    ModalActions noBoxExpected({[](QWidget&) { QFAIL("no box expected"); }});
    StderrCapture stderrText;
    const int status = Run({action.toStdString(), codePage.toStdString(), folder / name.toStdString()});
    QCOMPARE(status, 2);
    QCOMPARE(stderrText.Text(), std::string("usage: kirlat fromsw|tosw 866|1251 FILE\n"));
    QCOMPARE(noBoxExpected.Done(), std::size_t{0});
    QCOMPARE(folder.Names(), std::vector<std::string>{"paper.tex"});
    QCOMPARE(folder.Read("paper.tex"), kDocument);
  }

  void otherArgumentCountsOpenTheWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("two") << QStringList{"fromsw", "1251"};
    QTest::newRow("four") << QStringList{"fromsw", "1251", "PATH", "PATH"};
  }
  void otherArgumentCountsOpenTheWindow() {
    QFETCH(QStringList, arguments);
    TempFolder folder;
    folder.Write("paper.tex", kDocument);
    std::vector<std::string> argumentList;
    for (const QString& argument : arguments)
      argumentList.push_back(argument == "PATH" ? folder / "paper.tex" : argument.toStdString());
    bool windowShown = false;
    const int status = Run(argumentList, [&](kirlat::MainWindow& form) {
      windowShown = true;
      ChooseExit(form);
    });
    QVERIFY(windowShown);
    QCOMPARE(status, 0);
    QCOMPARE(folder.Read("paper.tex"), kDocument);
  }

  void closingTheWindowEndsTheProgram() {
    QCOMPARE(Run({}, [](kirlat::MainWindow& form) { form.close(); }), 0);
  }

  void theApplicationIsNamedKirlat() {
    Run({}, ChooseExit);
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Kirlat"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.2.0.12"));
    QVERIFY(!QApplication::windowIcon().isNull());
  }
};

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
