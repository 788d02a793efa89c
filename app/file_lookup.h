#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kirlat {

// What a name leads to on disk, a link at its end followed.
struct FoundFile {
  // The same for every name of one file ("a.tex" and "./a.tex", hard and symbolic links, and on
  // Windows "A.TEX"), and different for different files: the file system's own numbers for it.
  std::array<std::uint64_t, 3> identity;
  bool folder;
};

// The file `name` leads to; nothing when it leads to none, or to one the system tells nothing of.
std::optional<FoundFile> LookUpFile(const std::string& name);

}  // namespace kirlat
