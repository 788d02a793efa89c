// The About box: its components and texts, its modal showing, and its scaling.

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "app/about_box.h"
#include "tests/app/modal_actions.h"

using kirlat::testing::ModalActions;

namespace {

template <class Widget>
Widget& Child(QObject& parent, const QString& name) {
  auto* child = parent.findChild<Widget*>(name);
  if (!child) qFatal("no %s", qPrintable(name));
  return *child;
}

// A dark theme as a desktop sets it: light text and links on dark ground.
QPalette DarkPalette() {
  QPalette dark(QColor(0x3c, 0x3c, 0x3c), QColor(0x2d, 0x2d, 0x2d));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(role, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
  dark.setColor(QPalette::LinkVisited, QColor(0xc0, 0x9c, 0xff));
  return dark;
}

// How far the most distinct pixel of the area lies from the colour in lightness (0 to 255).
int GreatestContrast(const QImage& picture, const QRect& area, const QColor& colour) {
  int greatest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      greatest = std::max(greatest, std::abs(picture.pixelColor(x, y).lightness() - colour.lightness()));
  return greatest;
}

}  // namespace

class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void theBox() {
    kirlat::AboutBox box(nullptr);
    QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box.windowTitle(), QString::fromUtf8("О программе"));
    QCOMPARE(box.size(), QSize(292, 223));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!box.isVisible());

    auto& panel = Child<QFrame>(box, "Panel1");
    QCOMPARE(panel.geometry(), QRect(4, 4, 281, 181));
    QCOMPARE(panel.frameShape(), QFrame::Box);  // an outer lowered and an inner raised bevel
    QCOMPARE(panel.frameShadow(), QFrame::Sunken);
    QCOMPARE(panel.frameWidth(), 2);
    auto& rule = Child<QFrame>(panel, "Bevel1");
    QCOMPARE(rule.geometry(), QRect(8, 128, 265, 5));
    QCOMPARE(rule.frameShape(), QFrame::Panel);
    QCOMPARE(rule.frameShadow(), QFrame::Raised);
    auto& ok = Child<QPushButton>(box, "OKButton");
    QCOMPARE(ok.geometry(), QRect(109, 192, 75, 25));
    QCOMPARE(ok.text(), QStringLiteral("OK"));
    QVERIFY(ok.isDefault());
    // The two addresses share a line and must not run into each other.
    QVERIFY(Child<QLabel>(panel, "Label1").geometry().right() + 8 < Child<QLabel>(panel, "Label3").geometry().left());
  }

  void theLabels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // where the layout puts the label's text
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("link");  // in the theme's link colour
    QTest::addColumn<Qt::Alignment>("alignment");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop, centre = Qt::AlignHCenter | Qt::AlignTop;
    QTest::newRow("ProductName") << "ProductName" << QRect(63, 8, 155, 13) << "Преобразователь файлов" << true
                                 << false << left;
    QTest::newRow("Label2") << "Label2" << QRect(38, 28, 205, 39)
                            << "Scientific Notebook 3.0 <--> Русский ТеХ\n"
                               "Scientific Word 3.0 <--> Русский ТеХ\n"
                               "Scientific Workplace 3.0 <--> Русский ТеХ"
                            << false << false << centre;
    QTest::newRow("Version") << "Version" << QRect(112, 72, 66, 13) << "Версия 1.2" << true << false << left;
    QTest::newRow("Label4") << "Label4" << QRect(54, 88, 173, 26)
                            << "c поддержкой автоматизации для\nScientific Word/Workplace 3.0" << false << false
                            << centre;
    QTest::newRow("authorship") << "Copyright" << QRect(47, 136, 188, 13) << "© 2026 the Kirlat authors" << false
                                << true << left;
    QTest::newRow("Label1") << "Label1" << QRect(10, 156, 101, 13)
                            << "<a href=\"mailto:developers@kirlat.invalid\">developers@kirlat.invalid</a>" << false
                            << true << left;
    QTest::newRow("Label3") << "Label3" << QRect(178, 156, 94, 13)
                            << "<a href=\"mailto:bugs@kirlat.invalid\">bugs@kirlat.invalid</a>" << false << true
                            << left;
  }
  void theLabels() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, link);
    QFETCH(Qt::Alignment, alignment);
    kirlat::AboutBox box(nullptr);
    auto& panel = Child<QFrame>(box, "Panel1");
    auto& label = Child<QLabel>(panel, name);
    QCOMPARE(label.text(), text);
    QCOMPARE(label.alignment(), alignment);
    QCOMPARE(label.font().bold(), bold);
    QCOMPARE(QFontInfo(label.font()).pixelSize(), 11);
    const bool address = label.text().startsWith(QStringLiteral("<a href=\"mailto:"));
    QCOMPARE(label.foregroundRole() == QPalette::Link || address, link);
    QCOMPARE(label.openExternalLinks(), address);
    if (address) QCOMPARE(label.textInteractionFlags(), Qt::LinksAccessibleByMouse);
    // The colour comes from the theme: nothing is set in the label's own palette.
    QCOMPARE(label.palette().resolveMask(), box.palette().resolveMask());
    // Each label takes its text's size in the system's font, on the line the layout gives it, lined
    // up as there: the contacts by their outer edges, the other texts by the panel's middle.
    QCOMPARE(label.size(), label.sizeHint());
    QCOMPARE(label.y(), place.y());
    if (name == "Label1")
      QCOMPARE(label.x(), place.x());
    else if (name == "Label3")
      QCOMPARE(label.geometry().right(), place.right());
    else
      QVERIFY(qAbs(label.geometry().center().x() - place.center().x()) <= 1);
    QVERIFY(panel.contentsRect().contains(label.geometry()));
  }

  void theTextsAreWrittenAsTheProductWritesThem() {
    kirlat::AboutBox box(nullptr);
    // ТеХ in Cyrillic letters; the first letter of the automation line is the Latin c.
    QVERIFY(Child<QLabel>(box, "Label2").text().contains(QString::fromUtf8("\u0422\u0435\u0425")));
    QVERIFY(!Child<QLabel>(box, "Label2").text().contains(QStringLiteral("TeX")));
    QCOMPARE(Child<QLabel>(box, "Label4").text().at(0), QChar(u'c'));
  }

  // Every text of the box is drawn in a colour of the theme, so that a dark theme, whose ground is
  // dark, shows them light: none keeps a fixed dark colour that would vanish there.
  void itsTextsAreReadableInALightAndADarkTheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void itsTextsAreReadableInALightAndADarkTheme() {
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    if (dark) QApplication::setPalette(DarkPalette());
    {
      kirlat::AboutBox box(nullptr);
      box.show();
      QVERIFY(QTest::qWaitForWindowExposed(&box));
      const QImage picture = box.grab().toImage();
      const QColor ground = box.palette().color(QPalette::Window);
      QCOMPARE(picture.pixelColor(box.width() / 2, 2), ground);
      for (QLabel* label : box.findChildren<QLabel*>()) {
        const QRect area(label->mapTo(&box, QPoint(0, 0)), label->size());
        QVERIFY2(GreatestContrast(picture, area, ground) >= 100, qPrintable(label->objectName()));
      }
    }
    QApplication::setPalette(before);
  }

  void okAndEnterCloseTheModalBox_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("OK clicked") << false;
    QTest::newRow("Enter pressed") << true;
  }
  void okAndEnterCloseTheModalBox() {
    QFETCH(bool, byEnter);
    kirlat::AboutBox box(nullptr);
    bool modal = false;
    ModalActions script({[&](QWidget& window) {
      modal = &window == &box;
      if (byEnter)
        QTest::keyClick(&window, Qt::Key_Return);
      else
        QTest::mouseClick(&Child<QPushButton>(window, "OKButton"), Qt::LeftButton);
    }});
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QVERIFY(modal);
    QVERIFY(!box.isVisible());
    // The same box shows again.
    ModalActions again({[](QWidget& window) { QTest::keyClick(&window, Qt::Key_Return); }});
    QCOMPARE(box.exec(), int(QDialog::Accepted));
  }

  void itScalesWithTheFontResolution() {
    kirlat::AboutBox box(nullptr);
    box.ScaleBy(120, 96);
    QCOMPARE(box.size(), QSize(365, 279));
    QCOMPARE(Child<QFrame>(box, "Panel1").geometry(), QRect(5, 5, 351, 226));
    QCOMPARE(Child<QPushButton>(box, "OKButton").geometry(), QRect(136, 240, 94, 31));
    QCOMPARE(QFontInfo(Child<QLabel>(box, "Label2").font()).pixelSize(), 14);
    QCOMPARE(Child<QLabel>(box, "Version").y(), 90);
  }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
