// From Windows' error codes to the number and message the user reads: the codes are the numbers
// already, but for those that say what one of the known numbers says, and those the messages have
// no words for, which bring the system's own.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "convert/files/error_numbers.h"

namespace kirlat {
namespace {

struct CodeCase {
  const char* situation;
  int code;
  const char* path;
  int number;
  const char* message;
};

const CodeCase kSituations[] = {
    {"the input does not exist", ERROR_FILE_NOT_FOUND, "paper.tex", 2, "File not found"},
    {"a folder of the path does not exist", ERROR_PATH_NOT_FOUND, "paper.tex", 3, "Invalid filename"},
    {"a name no file can have, a wildcard that matched nothing", ERROR_INVALID_NAME, "*.doc", 2, "File not found"},
    {"a file where the name wants a folder", ERROR_INVALID_NAME, "paper.tex\\", 3, "Invalid filename"},
    {"the same with a slash", ERROR_INVALID_NAME, "paper.tex/", 3, "Invalid filename"},
    {"no permission", ERROR_ACCESS_DENIED, "paper.tex", 5, "File access denied"},
    {"another program holds the file open", ERROR_SHARING_VIOLATION, "paper.tex", 32, "I/O error 32"},
    {"another run holds the file's lock", ERROR_LOCK_VIOLATION, "paper.tex", 32, "I/O error 32"},
    {"the disk is full", ERROR_DISK_FULL, "paper.tex", 112, "I/O error 112"},
    {"the file is too large", ERROR_FILE_TOO_LARGE, "paper.tex", 112, "I/O error 112"},
    {"a file made new meets one", ERROR_FILE_EXISTS, "paper.tex", 183, "I/O error 183"},
    {"a rename meets a file", ERROR_ALREADY_EXISTS, "paper.tex", 183, "I/O error 183"},
    {"the reader of a pipe has gone", ERROR_NO_DATA, "paper.tex", 109, "I/O error 109"},
    {"the device failed", ERROR_IO_DEVICE, "paper.tex", 1117, "I/O error 1117"},
};

int ThrownFor(int code, const char* path, std::string& words) {
  try {
    ThrowIoError(code, path);
  } catch (const IoError& error) {
    words = error.Words();
    return error.Number();
  }
  return 0;
}

TEST(ErrorCodes, ThePracticalSituationsGiveTheirNumbersAndTexts) {
  for (const auto& c : kSituations) {
    std::string words;
    EXPECT_EQ(ThrownFor(c.code, c.path, words), c.number) << c.situation;
    EXPECT_EQ(IoErrorMessage(c.number), c.message) << c.situation;
  }
}

TEST(ErrorCodes, ACodeTheMessagesHaveNoWordsForBringsTheSystemsOwn) {
  std::string words;
  EXPECT_EQ(ThrownFor(ERROR_NOT_READY, "paper.tex", words), 1117);
  EXPECT_EQ(ThrownFor(ERROR_WRITE_PROTECT, "paper.tex", words), ERROR_WRITE_PROTECT);
  EXPECT_FALSE(words.empty());
}

}  // namespace
}  // namespace kirlat
