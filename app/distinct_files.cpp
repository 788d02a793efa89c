#include "app/distinct_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "app/file_lookup.h"

namespace kirlat {

namespace {

// A name's file on disk, and the name's place among those given.
struct NamedFile {
  std::array<std::uint64_t, 3> identity;
  std::size_t place;

  auto Key() const { return std::tie(identity, place); }
  bool SameFile(const NamedFile& other) const { return identity == other.identity; }
};

}  // namespace

std::vector<std::string_view> DistinctFiles(const std::vector<std::string>& files) {
  // Sorted by file, each file's first name leads its run: kept are those and the names of no file.
  // A sorted array rather than a set of nodes: a thousand names take 32 KB, not a node each.
  std::vector<NamedFile> named;
  std::vector<bool> kept(files.size(), true);
  for (std::size_t place = 0; place < files.size(); ++place)
    if (const std::optional<FoundFile> found = LookUpFile(files[place])) named.push_back({found->identity, place});
  std::ranges::sort(named, [](const NamedFile& a, const NamedFile& b) { return a.Key() < b.Key(); });
  for (std::size_t i = 1; i < named.size(); ++i)
    if (named[i].SameFile(named[i - 1])) kept[named[i].place] = false;
  std::vector<std::string_view> distinct;
  for (std::size_t place = 0; place < files.size(); ++place)
    if (kept[place]) distinct.push_back(files[place]);
  return distinct;
}

}  // namespace kirlat
