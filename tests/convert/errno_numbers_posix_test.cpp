// From the system's errno to the number and message the user reads. Users know these numbers
// from the messages ("I/O error 32"), so the situations they meet must give exactly those, and no
// other errno may pass for one of them.

#include "convert/files/posix/errno_numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "convert/files/error_numbers.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::TempFolder;

struct ErrnoCase {
  const char* situation;
  int err;
  bool folderExists;  // whether the folder of the failing path exists
  int number;
  const char* message;
};

const ErrnoCase kSituations[] = {
    {"the input does not exist", ENOENT, true, 2, "File not found"},
    {"a folder of the path does not exist", ENOENT, false, 3, "Invalid filename"},
    {"a part of the path is a file, not a folder", ENOTDIR, true, 3, "Invalid filename"},
    {"no permission", EACCES, true, 5, "File access denied"},
    {"an operation not permitted", EPERM, true, 5, "File access denied"},
    {"a read-only file system", EROFS, true, 5, "File access denied"},
    {"a folder where a file is meant", EISDIR, true, 5, "File access denied"},
    {"too many open files in the program", EMFILE, true, 4, "Too many open files"},
    {"too many open files in the system", ENFILE, true, 4, "Too many open files"},
    {"another holds the lock", EWOULDBLOCK, true, 32, "I/O error 32"},
    {"the file is busy", EBUSY, true, 32, "I/O error 32"},
    {"the file is a running program", ETXTBSY, true, 32, "I/O error 32"},
    {"the disk is full", ENOSPC, true, 112, "I/O error 112"},
    {"the file is too large", EFBIG, true, 112, "I/O error 112"},
    {"the disk quota is used up", EDQUOT, true, 112, "I/O error 112"},
    {"the rename target exists", EEXIST, true, 183, "I/O error 183"},
    {"the rename target is a folder that is not empty", ENOTEMPTY, true, 183, "I/O error 183"},
    {"the device failed", EIO, true, 1117, "I/O error 1117"},
};

TEST(IoError, ThePracticalSituationsGiveTheirNumbersAndTexts) {
  TempFolder folder;
  for (const auto& c : kSituations) {
    const std::string path = c.folderExists ? folder / "paper.tex" : folder / "missing/paper.tex";
    const int number = ErrorNumberFromErrno(c.err, path);
    EXPECT_EQ(number, c.number) << c.situation;
    EXPECT_EQ(IoError(number).what(), std::string(c.message)) << c.situation;
    EXPECT_EQ(IoError(number).Number(), c.number) << c.situation;
  }
}

TEST(IoError, NoOtherErrnoPassesForOneOfTheseSituations) {
  // The numbers that say something definite: what each may only come from.
  const std::set<int> meaningful = {2, 3, 4, 5, 32, 112, 183};
  std::set<int> named;
  for (const auto& c : kSituations) named.insert(c.err);
  TempFolder folder;
  for (int err = 1; err < 134; ++err) {
    if (named.count(err)) continue;
    const int number = ErrorNumberFromErrno(err, folder / "paper.tex");
    EXPECT_NE(number, 0) << std::strerror(err);
    EXPECT_EQ(meaningful.count(number), 0u) << "errno " << err << " (" << std::strerror(err) << ") gives " << number;
    EXPECT_EQ(IoErrorMessage(number), "I/O error " + std::to_string(number));
  }
}

// An errno without a counterpart is a general failure, told in the system's own words: no number
// of our own making, which no one could look up, reaches a message.
TEST(IoError, AnErrnoWithoutACounterpartIsAGeneralFailureInTheSystemsWords) {
  TempFolder folder;
  try {
    ThrowIoError(ESTALE, folder / "paper.tex");
    FAIL() << "nothing thrown";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Number(), 31);
    EXPECT_STREQ(error.what(), "I/O error 31");
    EXPECT_EQ(error.Words(), "The system says: " + std::string(std::strerror(ESTALE)) + ".");
  }
  for (int err = 1; err < 134; ++err) EXPECT_LT(ErrorNumberFromErrno(err, folder / "paper.tex"), 2000) << err;
  EXPECT_EQ(ErrorNumberFromErrno(EBADF, folder / "paper.tex"), 6);
}

}  // namespace
}  // namespace kirlat
