/*
 * Makes and recognises the names of hidden files, and sweeps a folder for abandoned ones. Making
 * and checking share one prefix, digit set and length, so a name made here passes IsHiddenName.
 */
#include "convert/files/hidden_names.h"

#include <random>

#include "convert/files/file_names.h"
#include "convert/files/file_system.h"

namespace kirlat {

namespace {

constexpr std::string_view kPrefix = ".kirlat-";
constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kDigitCount = 12;

}  // namespace

std::string HiddenName(std::string_view folder) {
  static std::mt19937_64 random{std::random_device{}()};
  return HiddenNameOf(folder, random());
}

std::string HiddenNameOf(std::string_view folder, std::uint64_t number) {
  std::string name(kPrefix);
  // The lowest digit comes first, and small numbers are filled up with '0': 37 gives
  // "110000000000".
  for (std::size_t i = 0; i < kDigitCount; ++i, number /= kDigits.size()) name += kDigits[number % kDigits.size()];
  return InFolder(folder, name);
}

bool IsHiddenName(std::string_view name) {
  return name.size() == kPrefix.size() + kDigitCount && name.starts_with(kPrefix) &&
         name.find_first_not_of(kDigits, kPrefix.size()) == std::string_view::npos;
}

void RemoveAbandonedHiddenFiles(const std::string& folder) {
  // An exception ends the sweep quietly, leaving the entries after it in place, and the caller
  // carries on.
  try {
    for (const std::string& name : FolderEntries(folder, kPrefix))
      if (IsHiddenName(name)) RemoveIfAbandoned(InFolder(folder, name));
  } catch (const std::exception&) {
  }
}

}  // namespace kirlat
