// Qt for Windows under Wine, as the widget tests will use it: the platform plugin that was asked for
// loads (the real Windows one, or offscreen), a window shows, keys and clicks reach it, and Qt's own
// buttons come out in Russian from Debian's translations.
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include "probe_window.h"

class WindowProbeTest : public QObject {
  Q_OBJECT

 private slots:
  // The test names the platform it asks for through a variable of its own too: Wine hands a
  // Windows program no QT_ variable unless it is passed on as WINEQT_.
  void the_platform_asked_for_is_the_one_loaded() {
    QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("KIRLAT_EXPECTED_PLATFORM"));
  }

  void typed_cyrillic_text_reaches_the_button_s_action() {
    ProbeWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // keyClicks knows only Latin-1 keys: each character is sent as a key's text instead.
    for (QChar character : QStringLiteral("Глава 1.tex"))
      QTest::sendKeyEvent(QTest::Click, window.field, Qt::Key_unknown, QString(character), Qt::NoModifier);
    QTest::mouseClick(window.button, Qt::LeftButton);
    QCOMPARE(window.status->text(), QStringLiteral("Преобразован: Глава 1.tex"));
  }

  void qt_s_own_buttons_are_in_russian() {
    QVERIFY(load_qt_russian(QStringLiteral(KIRLAT_QT_TRANSLATIONS)));
    ProbeWindow window;
    QCOMPARE(window.standard_buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
  }
};

QTEST_MAIN(WindowProbeTest)
#include "window_probe_test.moc"
