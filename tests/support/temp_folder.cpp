/*
 * Gives a test a folder of its own on disk, with whole-file reads and writes inside it. Paths are
 * held as UTF-8 strings and become std::filesystem::path only at the call that needs one, through
 * PathOf, and come back through Utf8Of. The constructor settles path_ once; the other members
 * build on it and the destructor clears it away. A failed read or write throws, while errors
 * during the clean-up are passed over.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kirlat::testing {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// A name no other test takes: made new, which fails where it exists, from a random part.
TempFolder::TempFolder() {
  static std::mt19937_64 random{std::random_device{}()};
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "kirlat-test-";
    // sizeof counts the closing zero of the literal, 37 in all, so the remainder by 36 picks an
    // index from 0 to 35.
    for (int i = 0; i < 8; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    // False means that the folder is already there, and another name is tried; other errors throw
    // at once.
    if (std::filesystem::create_directory(folder)) {
      path_ = Utf8Of(folder);
      // One separator throughout, which both systems take.
      std::replace(path_.begin(), path_.end(), '\\', '/');
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  // Taken by the calls below so that a disk error is not thrown out of a destructor. Each folder
  // gets its permissions before the increment that descends into it, and links are left out
  // because changing one would change its target.
  std::error_code ignored;
  // Tests may leave folders without permissions behind; give them back so everything can go.
  for (auto it = std::filesystem::recursive_directory_iterator(PathOf(path_), ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(PathOf(path_), ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const { WriteFile(*this / name, bytes); }
std::string TempFolder::Read(const std::string& name) const { return ReadFile(*this / name); }

bool TempFolder::Exists(const std::string& name) const {
  std::error_code ignored;
  // Looks at the name itself, not through a link, so a link to nothing still exists. An error
  // reads as false.
  return std::filesystem::exists(std::filesystem::symlink_status(PathOf(*this / name), ignored));
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PathOf(path_)))
    names.push_back(Utf8Of(entry.path().filename()));
  // A directory_iterator promises no order, so tests could not compare the list otherwise.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Old content is dropped, and binary mode keeps LF from becoming CR LF on Windows. A missing
  // parent folder is not made: the open fails, the write does nothing and the check below throws.
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace kirlat::testing
