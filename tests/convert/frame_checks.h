#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <kirlat/convert.h>
#include "tests/support/temp_folder.h"

namespace kirlat::testing {

// The three ways a file is converted in place, as the frame runs them.
enum class Form { kFromSWPlain, kFromSWMerge, kToSW, kFromSWPlainUtf8, kFromSWMergeUtf8, kToSWUtf8 };

inline const char* FormName(Form form) {
  switch (form) {
    case Form::kFromSWPlain: return "ConvertFromSW without merging";
    case Form::kFromSWMerge: return "ConvertFromSW with merging";
    case Form::kToSW: return "ConvertToSW";
    case Form::kFromSWPlainUtf8: return "ConvertFromSW into UTF-8 without merging";
    case Form::kFromSWMergeUtf8: return "ConvertFromSW into UTF-8 with merging";
    case Form::kToSWUtf8: return "ConvertToSW from UTF-8";
  }
  return "?";
}

inline Warnings Convert(Form form, const std::string& path) {
  switch (form) {
    case Form::kFromSWPlain: return ConvertFromSW(1251, false, path);
    case Form::kFromSWMerge: return ConvertFromSW(1251, true, path);
    case Form::kToSW: return ConvertToSW(1251, path);
    case Form::kFromSWPlainUtf8: return ConvertFromSW(kUtf8CodePage, false, path);
    case Form::kFromSWMergeUtf8: return ConvertFromSW(kUtf8CodePage, true, path);
    case Form::kToSWUtf8: return ConvertToSW(kUtf8CodePage, path);
  }
  return {};
}

// The message of what the conversion threw; empty when it succeeded.
inline std::string ConversionMessage(Form form, const std::string& path) {
  try {
    Convert(form, path);
  } catch (const std::exception& error) {
    std::string message = error.what();
    return message.empty() ? "(an error without a message)" : message;
  }
  return "";
}

// Every entry of a folder with its content; a folder shows as "<folder>", a link as "<link to X>".
inline std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder.Path()))) {
    const std::string name = Utf8Of(entry.path().filename());
    if (entry.is_symlink())
      entries[name] = "<link to " + Utf8Of(std::filesystem::read_symlink(entry.path())) + ">";
    else if (entry.is_directory())
      entries[name] = "<folder>";
    else if (entry.is_regular_file())
      entries[name] = folder.Read(name);
    else
      entries[name] = "<special file>";
  }
  return entries;
}

// Nothing of this process holds anything in the folder open, and each of the named files can be
// had exclusively by another opener, all of them at once: the conversion has closed everything it
// opened. Two names of one file (a backup made as a second name of the document's file, where the
// document then kept it) are one file to have.
void ExpectNothingHeldIn(const TempFolder& folder, const std::vector<std::string>& names);

}  // namespace kirlat::testing
