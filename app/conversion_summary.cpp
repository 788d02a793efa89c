#include "app/conversion_summary.h"

#include <QFileInfo>

#include "app/engine_text.h"

// The engine's own rule for the backup's name, so that the name shown is the one it used.
#include <kirlat/convert.h>

namespace kirlat {

QString ConversionSummary(const QString& path, const QString& result, const Warnings& warnings) {
  const QString backup = QtText(BackupFilePath(EngineText(path)));
  QString summary = QFileInfo(path).fileName() + ": " + result + ", backup " + QFileInfo(backup).fileName();
  for (const std::string& warning : warnings) summary += "; warning: " + QtText(warning);
  return summary;
}

}  // namespace kirlat
