/*
 * Builds the command lines that convert a file and finds what each should give when nothing
 * disturbs it. A conversion holds its fixed arguments and appends the file name on a copy, so the
 * shared objects stay unchanged. ConvertedAlone runs that command in a fresh folder and keeps the
 * result in a map with no lock, so its calls must not overlap.
 */
#include "tests/robust/conversions.h"

#include <map>
#include <stdexcept>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {

std::vector<std::string> Conversion::On(const std::string& file) const {
  std::vector<std::string> arguments = command;
  arguments.push_back(file);
  return arguments;
}

const Conversion& FromSwMerging() {
  static const Conversion conversion{"fromsw merging", {KIRLAT_PROGRAM, "fromsw", "1251"}};
  return conversion;
}

const Conversion& FromSwPlain() {
  static const Conversion conversion{"fromsw without merging", {KIRLAT_DRIVER, "fromsw-plain", "1251"}};
  return conversion;
}

const Conversion& ToSw() {
  static const Conversion conversion{"tosw", {KIRLAT_PROGRAM, "tosw", "1251"}};
  return conversion;
}

std::string ConvertedAlone(const Conversion& conversion, const std::string& content) {
  static std::map<std::pair<std::string, std::string>, std::string> results;
  const auto key = std::make_pair(conversion.name, content);
  if (const auto found = results.find(key); found != results.end()) return found->second;
  TempFolder folder;
  folder.Write("paper.tex", content);
  ChildOptions options;
  options.folder = folder.Path();
  const ChildResult run = RunChild(conversion.On("paper.tex"), options);
  // Throwing before the map is written keeps a failed run from being remembered as a result.
  if (!run.Succeeded()) throw std::runtime_error(conversion.name + " failed alone: " + run.errors);
  return results[key] = folder.Read("paper.tex");
}

}  // namespace kirlat::testing
