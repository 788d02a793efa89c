/*
 * Gives a test its own folder and reads and writes whole files in it. The constructor makes the
 * folder and the destructor clears it away; the members build full paths with operator/ and leave
 * the work to ReadFile and WriteFile, which throw on failure.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kirlat::testing {

TempFolder::TempFolder() {
  // mkdtemp replaces the six X in place with a unique ending, so `pattern` holds the real path
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "kirlat-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // A destructor must not throw, so errors are dropped. The iterator enters a folder only on
  // increment, after the body has restored its permissions. Links are left out, as permissions()
  // would follow them to targets outside.
  std::error_code ignored;
  // Tests may leave folders without permissions behind; give them back so everything can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const { WriteFile(*this / name, bytes); }
std::string TempFolder::Read(const std::string& name) const { return ReadFile(*this / name); }

bool TempFolder::Exists(const std::string& name) const {
  // symlink_status does not follow links, so a link that leads nowhere still counts as existing.
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(*this / name, ignored));
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  // The iterator gives names in no fixed order; sorting makes them comparable.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace kirlat::testing
