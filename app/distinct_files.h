#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kirlat {

// The files in the order given, each file on disk once: a name that leads to a file named before
// it ("a.tex ./a.tex", a hard or a symbolic link) is left out, since converting a file twice would
// replace its backup with the once-converted text. Each is looked at before any is converted, as a
// conversion gives the file's name to a new file. A name that leads to no file is kept, for its
// conversion to say why. The names returned are views of those given, so that a call for
// thousands of files holds their names once.
std::vector<std::string_view> DistinctFiles(const std::vector<std::string>& files);

}  // namespace kirlat
