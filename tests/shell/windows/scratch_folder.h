#pragma once

#include <filesystem>
#include <string>

namespace kirlat::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// Names are in UTF-8, as the program has them, and may be Cyrillic.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's full path, in UTF-8.
  std::string Path() const;
  // The full path of a name inside the folder.
  std::string operator/(const std::string& name) const;

  void Write(const std::string& name, const std::string& bytes = "") const;
  std::string Read(const std::string& name) const;
  void MakeFolder(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// A path in the program's UTF-8, as the file system takes it.
std::filesystem::path PathOf(const std::string& name);

}  // namespace kirlat::testing
