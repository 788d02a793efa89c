#pragma once

#include <functional>
#include <string>

#include "text_input.h"
#include "text_output.h"

namespace kirlat {

using Pass = std::function<void(TextInput& input, TextOutput& output)>;

// Converts the file at `path` in place. The first pass writes the working file tmp.tex beside it;
// then the file's previous content becomes its backup, and the result takes its name: the working
// file itself (plain form, `secondPass` empty), or what `secondPass` makes of it (merge form).
// Any failure is thrown after the files are closed, and never costs the previous content: it stays
// under the file's name or under the backup name, as each step's comment says.
void ConvertInPlace(const std::string& path, const Pass& firstPass, const Pass& secondPass);

}  // namespace kirlat
