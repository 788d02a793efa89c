#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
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
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename();
    if (entry.is_symlink())
      entries[name] = "<link to " + std::filesystem::read_symlink(entry.path()).string() + ">";
    else if (entry.is_directory())
      entries[name] = "<folder>";
    else if (entry.is_regular_file())
      entries[name] = folder.Read(name);
    else
      entries[name] = "<special file>";
  }
  return entries;
}

// No descriptor of this process refers to anything in the folder, and another open file
// description can lock each of the named files exclusively, all of them at once: the conversion
// has closed everything it opened. Two names of one file (a backup made as a second name of the
// document's file, where the document then kept it) are one file to lock.
inline void ExpectNothingHeldIn(const TempFolder& folder, const std::vector<std::string>& names) {
  DIR* descriptors = ::opendir("/proc/self/fd");
  ASSERT_NE(descriptors, nullptr);
  while (const dirent* entry = ::readdir(descriptors)) {
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
    if (size <= 0) continue;
    const std::string path(target, static_cast<std::size_t>(size));
    EXPECT_NE(path.rfind(folder.Path(), 0), 0u) << "descriptor " << entry->d_name << " still open on " << path;
  }
  ::closedir(descriptors);

  std::vector<int> locked;
  std::set<std::pair<dev_t, ino_t>> files;
  for (const auto& name : names) {
    struct stat status;
    if (::lstat((folder / name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (!files.insert({status.st_dev, status.st_ino}).second) continue;
    const int fd = ::open((folder / name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << name;
    locked.push_back(fd);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << name << " is still locked";
  }
  for (int fd : locked) ::close(fd);
}

inline mode_t PermissionsOf(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

}  // namespace kirlat::testing
