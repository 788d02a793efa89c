/*
 * Makes a folder for one test, reads and writes files in it by UTF-8 names, and removes it in the
 * destructor. Names stay UTF-8 strings until PathOf turns them into UTF-16 for the file system.
 */
#include "tests/shell/windows/scratch_folder.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/windows/utf16.h"

namespace kirlat::testing {

std::filesystem::path PathOf(const std::string& name) { return Utf16Of(name); }

ScratchFolder::ScratchFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    // The process number keeps test programs running side by side apart. Adding the attempt
    // changes the name even while the tick count stands still.
    path_ = base / (L"kirlat-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                    std::to_wstring(::GetTickCount64() + attempt));
    // False means that the name is taken, so the next attempt tries another; other errors throw.
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder() {
  // Takes the error that remove_all would otherwise throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Path() const { return Utf8Of(path_.wstring()); }

std::string ScratchFolder::operator/(const std::string& name) const { return Path() + "\\" + name; }

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PathOf(*this / name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(PathOf(*this / name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ScratchFolder::MakeFolder(const std::string& name) const { std::filesystem::create_directory(PathOf(*this / name)); }

}  // namespace kirlat::testing
