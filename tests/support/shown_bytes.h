/*
 * Writes printable ASCII as it is, other bytes, quotes and backslashes as \xNN, and at most 200
 * bytes.
 */
#pragma once

#include <string>

namespace kirlat::testing {

// Bytes as a readable C++ literal, for failure messages.
inline std::string Shown(const std::string& bytes) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown = "\"";
  // Unsigned, so that 0xD0 gives the indexes 13 and 0, not negative ones.
  for (unsigned char c : bytes.substr(0, 200)) {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    }
  }
  if (bytes.size() > 200) shown += "...(" + std::to_string(bytes.size()) + " bytes)";
  return shown + "\"";
}

}  // namespace kirlat::testing
