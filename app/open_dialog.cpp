#include "app/open_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "app/native_dialogs.h"

namespace kirlat {

namespace {

// Qt reads a filter's masks from the parentheses at its end and, with HideNameFilterDetails, shows
// what precedes them; so a description that holds parentheses of its own is shown whole.
QString NameFilter(const FileFilter& filter) { return filter.description + " (" + filter.mask + ")"; }

QStringList NameFilters(const std::vector<FileFilter>& filters) {
  QStringList nameFilters;
  for (const FileFilter& filter : filters) nameFilters << NameFilter(filter);
  return nameFilters;
}

}  // namespace

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters)
    : QFileDialog(parent, title), filters_(filters) {
  setOptions(QFileDialog::HideNameFilterDetails);
  setOption(QFileDialog::DontUseNativeDialog, !kNativeFileDialogs);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::AnyFile);
  setNameFilters(NameFilters(filters));
}

void OpenFileDialog::Offer(const QString& path) {
  const QFileInfo file(path);
  setDirectory(file.absolutePath());
  fileName_ = file.absoluteFilePath();
  for (const FileFilter& filter : filters_) {
    if (QDir::match(filter.mask, file.fileName())) {
      selectNameFilter(NameFilter(filter));
      return;
    }
  }
}

std::optional<QString> OpenFileDialog::Execute() {
  const QString folder = directory().absolutePath();
  const QString filter = SelectedFilter();
  if (!fileName_.isEmpty()) selectFile(fileName_);
  if (exec() != QDialog::Accepted) {
    setDirectory(folder);
    selectNameFilter(filter);
    return std::nullopt;
  }
  fileName_ = selectedFiles().value(0);
  // The next showing starts in the chosen file's folder: Explorer's dialog stays in the one it showed
  // when a whole path was typed.
  setDirectory(QFileInfo(fileName_).absolutePath());
  return fileName_;
}

// Qt names the selected filter by the text it shows in its own dialog, and whole in the system's,
// but selects one only by its whole filter.
QString OpenFileDialog::SelectedFilter() const {
  const QString selected = selectedNameFilter();
  for (const FileFilter& filter : filters_)
    if (filter.description == selected || NameFilter(filter) == selected) return NameFilter(filter);
  return {};
}

}  // namespace kirlat
