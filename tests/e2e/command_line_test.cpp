#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using kirlat::testing::TempFolder;

// Runs the program without a display in `folder` and returns its exit status.
int RunHeadless(const TempFolder& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.Path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                              KIRLAT_PROGRAM + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, ConvertsABareFileNameInTheCurrentFolder) {
  TempFolder folder;
  folder.Write("paper.tex", "\\UNICODE{0x414}\\UNICODE{0x430}\r\n");
  EXPECT_EQ(RunHeadless(folder, "fromsw 1251 paper.tex"), 0);
  EXPECT_EQ(folder.Read("paper.tex"), "\xC4\xE0\r\n");
  EXPECT_EQ(folder.Read("paper.~te"), "\\UNICODE{0x414}\\UNICODE{0x430}\r\n");
}

}  // namespace
