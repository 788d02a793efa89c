// Qt for Windows under Wine, as the widget tests will use it: the platform plugin that was asked for
// loads (the real Windows one, or offscreen), a window shows, keys and clicks reach it, and Qt's own
// buttons come out in Russian from Debian's translations.
#include <QGuiApplication>
#include <QImage>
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

  // Under Wine, Qt's GDI font engine draws a line edit's text as nothing at all (buttons and
  // labels come out): the dark pixels of the field's inside are counted with and without text.
  void the_field_s_text_is_drawn() {
    ProbeWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto dark_pixels = [&window] {
      const QImage image = window.field->grab().toImage();
      const QRect inside = image.rect().adjusted(4, 4, -4, -4);
      int dark = 0;
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
      return dark;
    };
    window.field->setReadOnly(true);   // no blinking cursor to count
    window.field->clear();
    const int empty = dark_pixels();
    window.field->setText(QStringLiteral("Статья.tex"));
    QVERIFY2(dark_pixels() > empty + 20, qPrintable(QStringLiteral("dark pixels: %1 empty, %2 with text")
                                                        .arg(empty).arg(dark_pixels())));
  }

  void qt_s_own_buttons_are_in_russian() {
    QVERIFY(load_qt_russian(QStringLiteral(KIRLAT_QT_TRANSLATIONS)));
    ProbeWindow window;
    QCOMPARE(window.standard_buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
  }
};

QTEST_MAIN(WindowProbeTest)
#include "window_probe_test.moc"
