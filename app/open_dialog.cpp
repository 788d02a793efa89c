#include "app/open_dialog.h"

namespace kirlat {

namespace {

// Qt reads a filter's masks from the parentheses at its end and, with HideNameFilterDetails, shows
// what precedes them; so a description that holds parentheses of its own is shown whole.
QStringList NameFilters(const std::vector<FileFilter>& filters) {
  QStringList nameFilters;
  for (const FileFilter& filter : filters) nameFilters << filter.description + " (" + filter.mask + ")";
  return nameFilters;
}

}  // namespace

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters)
    : QFileDialog(parent, title) {
  setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::AnyFile);
  setNameFilters(NameFilters(filters));
}

std::optional<QString> OpenFileDialog::Execute() {
  const QString folder = directory().absolutePath();
  const QString filter = selectedNameFilter();
  if (!fileName_.isEmpty()) selectFile(fileName_);
  if (exec() != QDialog::Accepted) {
    setDirectory(folder);
    selectNameFilter(filter);
    return std::nullopt;
  }
  fileName_ = selectedFiles().value(0);
  return fileName_;
}

}  // namespace kirlat
