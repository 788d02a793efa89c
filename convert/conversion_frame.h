#pragma once

#include <functional>
#include <string>

#include "include/kirlat/convert.h"
#include "text_input.h"
#include "text_output.h"

namespace kirlat {

using Pass = std::function<void(TextInput& input, TextOutput& output)>;

// Converts the file at `path` in place. The first pass writes a working file beside it, and a
// second pass, where there is one, makes the result from the working file; then the file's
// previous content becomes its backup and the result takes its name. The working and result files
// have no name until then, so conversions of different files in one folder never meet, and a
// user's tmp.tex is never touched: the working file is named tmp.tex only after a failure that
// leaves it worth keeping, and only if that name is free. Any failure is thrown after the files are
// closed, and never costs the previous content: it stays under the file's name or the backup's.
Warnings ConvertInPlace(const std::string& path, const Pass& firstPass, const Pass& secondPass);

}  // namespace kirlat
