#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutBox;
}

namespace kirlat {

// The About box: what the program converts, its version, who makes it and where to turn. Created
// once and hidden; each showing is modal and leaves nothing changed.
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent);
  ~AboutBox() override;

  // Scales the box, its components and its font by numerator/denominator, as for a font
  // resolution of `numerator` dots per inch on a box drawn at `denominator`.
  void ScaleBy(int numerator, int denominator);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FitLabelsToText();

  std::unique_ptr<Ui::AboutBox> ui;
};

}  // namespace kirlat
