#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kirlat {

// Paths and messages as the engine takes and gives them, and as Qt holds text. Linux names a file
// by its bytes, which the locale's encoding reads, as QFile does; on Windows the engine takes and
// gives UTF-8, and turns paths into the system's UTF-16 itself.
std::string EngineText(const QString& text);
QString QtText(std::string_view text);

}  // namespace kirlat
