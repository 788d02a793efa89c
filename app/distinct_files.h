#pragma once

#include <string>
#include <vector>

namespace kirlat {

// The files in the order given, each file on disk once: a name that leads to a file named before
// it ("a.tex ./a.tex", a hard or a symbolic link) is left out, since converting a file twice would
// replace its backup with the once-converted text. Each is looked at before any is converted, as a
// conversion gives the file's name to a new file. A name that leads to no file is kept, for its
// conversion to say why.
std::vector<std::string> DistinctFiles(const std::vector<std::string>& files);

}  // namespace kirlat
