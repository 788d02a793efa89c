#include "app/distinct_files.h"

#include <sys/stat.h>

#include <set>
#include <utility>

namespace kirlat {

std::vector<std::string> DistinctFiles(const std::vector<std::string>& files) {
  std::vector<std::string> distinct;
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const std::string& file : files) {
    struct stat status;
    if (::stat(file.c_str(), &status) == 0 && !seen.emplace(status.st_dev, status.st_ino).second) continue;
    distinct.push_back(file);
  }
  return distinct;
}

}  // namespace kirlat
