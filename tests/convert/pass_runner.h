#pragma once

#include <fcntl.h>

#include <functional>
#include <string>

#include "convert/file.h"
#include "convert/text_input.h"
#include "convert/text_output.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {

using TextPass = std::function<void(TextInput& input, TextOutput& output)>;

// Runs a pass from a real file holding `bytes` to a new file, and returns that file's content. The
// output is flushed, not synced: these tests look at the bytes, not at their durability.
inline std::string RunPass(const TextPass& pass, const std::string& bytes) {
  TempFolder folder;
  folder.Write("in", bytes);
  File in = File::Open(folder / "in", O_RDONLY);
  File out = File::Open(folder / "out", O_WRONLY | O_CREAT | O_EXCL, 0600);
  {
    TextInput input(in);
    TextOutput output(out);
    pass(input, output);
    output.Flush();
  }
  out.Close();
  in.Close();
  return folder.Read("out");
}

// Bytes as a readable C++ literal, for failure messages.
inline std::string Shown(const std::string& bytes) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown = "\"";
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
