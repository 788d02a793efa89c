/*
 * Prepares messages for display; ErrorLine adds the full stop before escaping, so a message ending
 * in a line feed gets none, although its escaped form ends in "n".
 */
#include "app/error_text.h"

#include <cstdio>

namespace kirlat {

std::string ErrorText(std::string_view message) {
  std::string text(message);
  // Without the cast, Cyrillic bytes would be negative where char is signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string OneLine(std::string_view text) {
  std::string line;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      line += escaped;
    } else {
      line += c;
    }
  }
  return line;
}

std::string ErrorLine(std::string_view message) { return OneLine(ErrorText(message)); }

}  // namespace kirlat
