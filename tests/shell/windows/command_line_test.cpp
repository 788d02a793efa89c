#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {


// Files without an action are for the window: a folder or a name of nothing is a mistake instead.
TEST(CommandLine, FilesForTheWindowAreFilesNotFoldersInAnyLetterCase) {
  const testing::TempFolder folder;
  folder.Write("статья.tex", "a");
  ASSERT_TRUE(std::filesystem::create_directory(testing::PathOf(folder / "глава")));
  EXPECT_EQ(ParseCommandLine({folder / "статья.tex", folder / "СТАТЬЯ.TEX"}),
            CommandLine(OpenWindow{{folder / "статья.tex", folder / "СТАТЬЯ.TEX"}}));
  EXPECT_EQ(ParseCommandLine({folder / "статья.tex", folder / "глава"}),
            CommandLine(UsageError{"no file named '" + folder / "глава" + "'"}));
  EXPECT_EQ(ParseCommandLine({folder / "нет.tex"}), CommandLine(UsageError{"unknown action '" + folder / "нет.tex" + "'"}));
}

}  // namespace
}  // namespace kirlat
