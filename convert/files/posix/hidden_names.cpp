#include "convert/files/posix/hidden_names.h"

#include <fcntl.h>

#include <cstdint>
#include <random>

#include "convert/files/file_system.h"
#include "convert/files/posix/file_calls.h"

namespace kirlat::posix {

namespace {

constexpr std::string_view kPrefix = ".kirlat-";
constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kDigitCount = 12;

}  // namespace

std::string InFolder(const std::string& folder, std::string_view name) {
  return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

std::string HiddenName(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  std::string name(kPrefix);
  for (std::size_t i = 0; i < kDigitCount; ++i) name += kDigits[random() % kDigits.size()];
  return InFolder(folder, name);
}

// The same for every conversion of the document, and only one at a time may convert it, so it is
// this run's own while the document is locked, and a run killed in that moment leaves it where the
// next conversion of the document finds it. Of a 64-bit hash of the file's name (FNV-1a), so that
// names of any length give a name of the same form as the others.
std::string TransitName(const std::string& folder, std::string_view document) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : document.substr(document.rfind('/') + 1))
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  std::string name(kPrefix);
  for (std::size_t i = 0; i < kDigitCount; ++i, hash /= kDigits.size()) name += kDigits[hash % kDigits.size()];
  return InFolder(folder, name);
}

bool IsHiddenName(std::string_view name) {
  return name.size() == kPrefix.size() + kDigitCount && name.starts_with(kPrefix) &&
         name.find_first_not_of(kDigits, kPrefix.size()) == std::string_view::npos;
}

// A hidden file that no run holds: one killed while it wrote there, which a file system without
// unnamed files leaves behind. A file that a run holds is locked, and one of ours that is to become
// a document's or a backup's holds the same content as that name: neither is removed.
void RemoveIfAbandoned(const std::string& path) {
  int error;
  File file = TryOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, error);
  if (!file.IsOpen() || TryLock(file, true) != 0) return;
  if (NameLeadsTo(path, file.Status(), false)) DeleteFile(path);
}

}  // namespace kirlat::posix
