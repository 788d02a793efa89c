#pragma once

#include <functional>
#include <string>

#include <kirlat/convert.h>

#include "convert/text/text_input.h"
#include "convert/text/text_output.h"

namespace kirlat {

// A pass from the text to the result; what it has to tell of a conversion that succeeded.
using Pass = std::function<Warnings(TextInput& input, TextOutput& output)>;

// Converts the file at `path` in place. `pass` writes the result beside it in one pass; then the
// file's previous content becomes its backup and the result takes its name. The result has no name
// until then, so conversions of different files in one folder never meet, and a user's tmp.tex is
// never touched: after a failure that leaves a text worth keeping, it is named tmp.tex, and only if
// that name is free. That text is the result, or, where `textOnFailure` is given, what that pass
// makes of the part of the file read before the failure (the decoded text, where the result is
// also merged). Any failure is thrown after the files are closed, and never costs the previous
// content: it stays under the file's name or the backup's. A text that ends at an end-of-text mark
// before the file's end is told among the warnings.
Warnings ConvertInPlace(const std::string& path, const Pass& pass, const Pass& textOnFailure);

}  // namespace kirlat
