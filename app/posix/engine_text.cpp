/*
 * Converts between QString and the locale's 8-bit encoding, by explicit length, needing no
 * terminator.
 */
#include "app/engine_text.h"

namespace kirlat {

std::string EngineText(const QString& text) { return text.toLocal8Bit().toStdString(); }

QString QtText(std::string_view text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace kirlat
