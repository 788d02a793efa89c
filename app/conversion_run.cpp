#include "app/conversion_run.h"

#include <unistd.h>

#include <functional>

#include <kirlat/convert.h>

#include "app/distinct_files.h"
#include "app/exit_status.h"
#include "app/failure_line.h"
#include "app/whole_write.h"

namespace kirlat {

namespace {

constexpr const char* kStandardStreams = "-";

void ConvertFile(const Conversion& conversion, const std::string& file) {
  if (conversion.action == Action::kFromSW)
    ConvertFromSW(conversion.codePage, conversion.merge, file);
  else
    ConvertToSW(conversion.codePage, file);
}

// No backup and no working file: what is converted goes out as it is made, so after a failure
// standard output holds the converted text before it.
void ConvertStandardStreams(const Conversion& conversion) {
  if (conversion.action == Action::kFromSW)
    FilterFromSW(conversion.codePage, conversion.merge, STDIN_FILENO, STDOUT_FILENO);
  else
    FilterToSW(conversion.codePage, STDIN_FILENO, STDOUT_FILENO);
}

// Whether the conversion of `file` succeeded; when it failed, says so on stderr.
bool Converted(const std::string& file, const std::function<void()>& conversion) {
  try {
    conversion();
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
    allConverted = Converted(kStandardStreams, [&] { ConvertStandardStreams(conversion); });
  } else {
    for (const std::string& file : DistinctFiles(conversion.files))
      allConverted = Converted(file, [&] { ConvertFile(conversion, file); }) && allConverted;
  }
  return allConverted ? exit_status::kSuccess : exit_status::kConversionFailed;
}

}  // namespace kirlat
