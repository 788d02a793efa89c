#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using kirlat::testing::TempFolder;

// Runs the program in `folder` as on a desktop, through the window library on the given Qt
// platform; stderr goes to the file "stderr" in the folder. Returns the exit status.
int RunOnPlatform(const TempFolder& folder, const std::string& platform, const std::string& arguments) {
  const std::string command = "cd '" + folder.Path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=" + platform +
                              " timeout 60 " + KIRLAT_PROGRAM + " " + arguments + " 2>stderr";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunWithDisplay(const TempFolder& folder, const std::string& arguments) {
  return RunOnPlatform(folder, "offscreen", arguments);
}

const std::string kDocument = "\\UNICODE{0x414}\\UNICODE{0x430}\r\n";

TEST(WindowCommandLine, ConvertsAndEndsByItself) {
  TempFolder folder;
  folder.Write("paper.tex", kDocument);
  EXPECT_EQ(RunWithDisplay(folder, "fromsw 1251 paper.tex"), 0);
  EXPECT_EQ(folder.Read("paper.tex"), "\xC4\xE0\r\n");
  EXPECT_EQ(folder.Read("paper.~te"), kDocument);
}

TEST(WindowCommandLine, RefusedArgumentsExitWithStatus2) {
  for (const std::string arguments : {"FROMSW 1251 paper.tex", "fromsw 855 paper.tex", "tosw 866 folder/"}) {
    SCOPED_TRACE(arguments);
    TempFolder folder;
    folder.Write("paper.tex", kDocument);
    EXPECT_EQ(RunWithDisplay(folder, arguments), 2);
    EXPECT_NE(folder.Read("stderr").find("usage: kirlat fromsw|tosw 866|1251 FILE\n"), std::string::npos);
    EXPECT_EQ(folder.Read("paper.tex"), kDocument);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "stderr"}));
  }
}

// A display variable that leads nowhere: Qt cannot open its platform and would abort.
TEST(WindowCommandLine, APlatformThatCannotOpenEndsWithStatus3) {
  TempFolder folder;
  folder.Write("paper.tex", kDocument);
  EXPECT_EQ(RunOnPlatform(folder, "xcb", "fromsw 1251 paper.tex"), 3);
  EXPECT_NE(folder.Read("stderr").find("kirlat: cannot open the window"), std::string::npos);
  EXPECT_EQ(folder.Read("paper.tex"), kDocument);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "stderr"}));
}

}  // namespace
