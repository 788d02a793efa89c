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
  int number;
  const char* message;
};

const CodeCase kSituations[] = {
    {"the input does not exist", ERROR_FILE_NOT_FOUND, 2, "File not found"},
    {"a folder of the path does not exist", ERROR_PATH_NOT_FOUND, 3, "Invalid filename"},
    {"a path through a file, as if it were a folder", ERROR_INVALID_NAME, 3, "Invalid filename"},
    {"no permission", ERROR_ACCESS_DENIED, 5, "File access denied"},
    {"another program holds the file open", ERROR_SHARING_VIOLATION, 32, "I/O error 32"},
    {"another run holds the file's lock", ERROR_LOCK_VIOLATION, 32, "I/O error 32"},
    {"the disk is full", ERROR_DISK_FULL, 112, "I/O error 112"},
    {"the file is too large", ERROR_FILE_TOO_LARGE, 112, "I/O error 112"},
    {"a file made new meets one", ERROR_FILE_EXISTS, 183, "I/O error 183"},
    {"a rename meets a file", ERROR_ALREADY_EXISTS, 183, "I/O error 183"},
    {"the reader of a pipe has gone", ERROR_NO_DATA, 109, "I/O error 109"},
    {"the device failed", ERROR_IO_DEVICE, 1117, "I/O error 1117"},
};

int ThrownFor(int code, std::string& words) {
  try {
    ThrowIoError(code, "paper.tex");
  } catch (const IoError& error) {
    words = error.Words();
    return error.Number();
  }
  return 0;
}

TEST(ErrorCodes, ThePracticalSituationsGiveTheirNumbersAndTexts) {
  for (const auto& c : kSituations) {
    std::string words;
    EXPECT_EQ(ThrownFor(c.code, words), c.number) << c.situation;
    EXPECT_EQ(IoErrorMessage(c.number), c.message) << c.situation;
  }
}

// A wildcard that matched nothing reaches the engine as it was typed: no file can have that name.
TEST(ErrorCodes, ANameNoFileCanHaveIsNotFound) {
  for (const char* name : {"*.doc", "texts/?.tex", "a<b.tex"}) {
    try {
      ThrowIoError(ERROR_INVALID_NAME, name);
    } catch (const IoError& error) {
      EXPECT_EQ(error.Number(), 2) << name;
    }
  }
}

TEST(ErrorCodes, ACodeTheMessagesHaveNoWordsForBringsTheSystemsOwn) {
  std::string words;
  EXPECT_EQ(ThrownFor(ERROR_NOT_READY, words), 1117);
  EXPECT_EQ(ThrownFor(ERROR_WRITE_PROTECT, words), ERROR_WRITE_PROTECT);
  EXPECT_FALSE(words.empty());
}

}  // namespace
}  // namespace kirlat
