#pragma once

#include <fcntl.h>

#include <functional>
#include <string>

#include "convert/files/file.h"
#include "tests/support/shown_bytes.h"
#include "convert/text/text_input.h"
#include "convert/text/text_output.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {

using TextPass = std::function<void(TextInput& input, TextOutput& output)>;

// Runs a pass from a real file holding `bytes` to a new file, and returns that file's content. The
// output is flushed, not synced: these tests look at the bytes, not at their durability.
inline std::string RunPass(const TextPass& pass, const std::string& bytes) {
  TempFolder folder;
  folder.Write("in", bytes);
  File in = File::OpenToRead(folder / "in");
  File out = File::OpenToWrite(folder / "out");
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

}  // namespace kirlat::testing
