#include "app/distinct_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace kirlat {

namespace {

// A name's file on disk, and the name's place among those given.
struct NamedFile {
  dev_t device;
  ino_t inode;
  std::size_t place;

  auto Key() const { return std::tie(device, inode, place); }
  bool SameFile(const NamedFile& other) const { return device == other.device && inode == other.inode; }
};

}  // namespace

std::vector<std::string_view> DistinctFiles(const std::vector<std::string>& files) {
  // Sorted by file, each file's first name leads its run: kept are those and the names of no file.
  // A sorted array rather than a set of nodes: a thousand names take 24 KB, not a node each.
  std::vector<NamedFile> named;
  std::vector<bool> kept(files.size(), true);
  for (std::size_t place = 0; place < files.size(); ++place) {
    struct stat status;
    if (::stat(files[place].c_str(), &status) == 0) named.push_back({status.st_dev, status.st_ino, place});
  }
  std::ranges::sort(named, [](const NamedFile& a, const NamedFile& b) { return a.Key() < b.Key(); });
  for (std::size_t i = 1; i < named.size(); ++i)
    if (named[i].SameFile(named[i - 1])) kept[named[i].place] = false;
  std::vector<std::string_view> distinct;
  for (std::size_t place = 0; place < files.size(); ++place)
    if (kept[place]) distinct.push_back(files[place]);
  return distinct;
}

}  // namespace kirlat
