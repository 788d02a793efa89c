#include "app/conversion_run.h"

#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

#include <kirlat/convert.h>

#include "app/distinct_files.h"
#include "app/exit_status.h"
#include "app/file_lines.h"
#include "app/whole_write.h"

namespace kirlat {

namespace {

constexpr const char* kStandardStreams = "-";

Warnings ConvertFile(const Conversion& conversion, const std::string& file) {
  if (conversion.action == Action::kFromSW) return ConvertFromSW(conversion.codePage, conversion.merge, file);
  return ConvertToSW(conversion.codePage, file);
}

// No backup and no working file: what is converted goes out as it is made, so after a failure
// standard output holds the converted text before it.
Warnings ConvertStandardStreams(const Conversion& conversion) {
  if (conversion.action == Action::kFromSW)
    return FilterFromSW(conversion.codePage, conversion.merge, STDIN_FILENO, STDOUT_FILENO);
  return FilterToSW(conversion.codePage, STDIN_FILENO, STDOUT_FILENO);
}

// Whether the conversion of `file` succeeded; what it has to say goes to stderr.
bool Converted(const std::string& file, const std::function<Warnings()>& conversion) {
  try {
    for (const std::string& warning : conversion()) WriteWhole(STDERR_FILENO, WarningLine(file, warning));
    return true;
  } catch (const std::exception& error) {
    WriteWhole(STDERR_FILENO, FailureLine(file, error));
    return false;
  }
}

}  // namespace

int RunConversion(const Conversion& conversion) {
  bool allConverted = true;
  if (conversion.files == std::vector<std::string>{kStandardStreams}) {
    allConverted = Converted(kStandardStreams, [&] { return ConvertStandardStreams(conversion); });
  } else {
    for (const std::string_view name : DistinctFiles(conversion.files)) {
      const std::string file(name);
      allConverted = Converted(file, [&] { return ConvertFile(conversion, file); }) && allConverted;
    }
  }
  return allConverted ? exit_status::kSuccess : exit_status::kConversionFailed;
}

}  // namespace kirlat
