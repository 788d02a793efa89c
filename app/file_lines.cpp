/*
 * Builds the stderr lines for one file, with name and message each put on one line so that a
 * newline in either cannot split the report.
 */
#include "app/file_lines.h"

#include <kirlat/convert.h>

#include "app/error_text.h"

namespace kirlat {

namespace {

std::string NumberWords(const std::exception& error) {
  // The pointer cast gives null for other errors, which then add no words.
  const auto* ioError = dynamic_cast<const IoError*>(&error);
  return ioError ? ioError->Words() : std::string();
}

}  // namespace

std::string FailureLine(std::string_view file, const std::exception& error) {
  std::string line = "kirlat: " + OneLine(file) + ": " + ErrorLine(error.what());
  if (const std::string words = NumberWords(error); !words.empty()) line += " " + words;
  return line + "\n";
}

std::string WarningLine(std::string_view file, std::string_view warning) {
  return "kirlat: " + OneLine(file) + ": warning: " + ErrorLine(warning) + "\n";
}

}  // namespace kirlat
