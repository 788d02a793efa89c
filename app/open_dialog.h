#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>
#include <vector>

namespace kirlat {

// One entry of a dialog's file type list: the text shown and the mask of the files it lists.
struct FileFilter {
  QString description;
  QString mask;
};

// An open dialog that lives as long as its window: each showing starts at the file and file type
// chosen last time. It accepts a typed name of a file that does not exist (the converter then says
// so) and gives one full path. It is the system's own dialog on Windows and Qt's on Linux
// (native_dialogs.h).
class OpenFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  OpenFileDialog(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters);

  // Makes `path` the file that the next showing starts at, as if it had been chosen before, with
  // the first file type that lists it.
  void Offer(const QString& path);

  // Shows the dialog modally and returns the chosen file, or nothing when the user cancels; a
  // cancelled showing leaves the file, its folder and the file type as they were.
  std::optional<QString> Execute();

 private:
  QString SelectedFilter() const;

  std::vector<FileFilter> filters_;
  QString fileName_;
};

}  // namespace kirlat
