#include "app/engine_text.h"

namespace kirlat {

// Not the local 8-bit encoding, which is Windows' ANSI code page: it has no room for most names.
std::string EngineText(const QString& text) { return text.toUtf8().toStdString(); }

QString QtText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace kirlat
