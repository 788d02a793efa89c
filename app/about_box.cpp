#include "app/about_box.h"

#include <QShowEvent>

#include "app/screen_centre.h"
#include "app/shell_font.h"
#include "ui_about_box.h"

namespace kirlat {

namespace {

// The box is laid out in pixels for a font resolution of 96 dots per inch.
constexpr int kDesignResolution = 96;
constexpr QSize kClientSize(292, 223);

enum class Anchor { kLeft, kCentre, kRight };

// A label takes the size of its text. The system's font is not the one the layout was drawn with,
// so a label keeps the edge or the centre that lines it up with the panel, whatever its new width.
void FitToText(QLabel& label, Anchor anchor) {
  const QRect place = label.geometry();
  const QSize size = label.sizeHint();
  int left = place.left();
  if (anchor == Anchor::kCentre) left += (place.width() - size.width()) / 2;
  if (anchor == Anchor::kRight) left += place.width() - size.width();
  label.setGeometry(left, place.top(), size.width(), size.height());
}

// An address the desktop's mail program opens when it is clicked. Only the mouse follows it: the
// keyboard's Enter stays with the OK button.
void MakeMailLink(QLabel& label) {
  const QString address = label.text();
  label.setTextFormat(Qt::RichText);
  label.setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(address.toHtmlEscaped()));
  label.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  label.setOpenExternalLinks(true);
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::AboutBox>()) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(ShellFont());
  // The three lines under the rule stand out in the theme's link colour, not in a fixed one that a
  // dark theme would leave unreadable; the two addresses are links.
  ui->Copyright->setForegroundRole(QPalette::Link);
  MakeMailLink(*ui->Label1);
  MakeMailLink(*ui->Label3);
  connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
  setFixedSize(kClientSize);
  ScaleBy(logicalDpiY(), kDesignResolution);
}

AboutBox::~AboutBox() = default;

void AboutBox::ScaleBy(int numerator, int denominator) {
  const auto scaled = [&](int value) { return (value * numerator + denominator / 2) / denominator; };
  for (QWidget* child : findChildren<QWidget*>()) {
    const QRect place = child->geometry();
    child->setGeometry(scaled(place.x()), scaled(place.y()), scaled(place.width()), scaled(place.height()));
  }
  QFont scaledFont = font();
  scaledFont.setPixelSize(scaled(scaledFont.pixelSize()));
  setFont(scaledFont);
  setFixedSize(scaled(width()), scaled(height()));
  FitLabelsToText();
}

void AboutBox::FitLabelsToText() {
  for (QLabel* label : {ui->ProductName, ui->Label2, ui->Version, ui->Label4, ui->Copyright})
    FitToText(*label, Anchor::kCentre);
  FitToText(*ui->Label1, Anchor::kLeft);
  FitToText(*ui->Label3, Anchor::kRight);
}

void AboutBox::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) CentreOnScreen(*this);
  QDialog::showEvent(event);
}

}  // namespace kirlat
