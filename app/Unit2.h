#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

namespace kirlat {

// The About box: what the program converts, its version, who makes it and where to turn. Created
// once and hidden; each showing is modal and leaves nothing changed.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent);
  ~TAboutBox() override;

  // Scales the box, its components and its font by numerator/denominator, as for a font
  // resolution of `numerator` dots per inch on a box drawn at `denominator`.
  void ScaleBy(int numerator, int denominator);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OKButtonClick();
  void FitLabelsToText();

  std::unique_ptr<Ui::TAboutBox> ui;
};

}  // namespace kirlat
