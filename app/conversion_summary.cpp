#include "app/conversion_summary.h"

#include <QFile>
#include <QFileInfo>

// The engine's own rule for the backup's name, so that the name shown is the one it used.
#include <kirlat/convert.h>

namespace kirlat {

QString ConversionSummary(const QString& path, const QString& result, const Warnings& warnings) {
  const QString backup = QFile::decodeName(BackupFilePath(QFile::encodeName(path).toStdString()).c_str());
  QString summary = QFileInfo(path).fileName() + ": " + result + ", backup " + QFileInfo(backup).fileName();
  for (const std::string& warning : warnings) summary += "; warning: " + QString::fromLocal8Bit(warning);
  return summary;
}

}  // namespace kirlat
