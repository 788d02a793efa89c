#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/shell/windows/scratch_folder.h"

namespace kirlat {
namespace {

using testing::ScratchFolder;

// Files without an action are for the window: a folder or a name of nothing is a mistake instead.
TEST(CommandLine, FilesForTheWindowAreFilesNotFoldersInAnyLetterCase) {
  ScratchFolder folder;
  folder.Write("статья.tex", "a");
  folder.MakeFolder("глава");
  EXPECT_EQ(ParseCommandLine({folder / "статья.tex", folder / "СТАТЬЯ.TEX"}),
            CommandLine(OpenWindow{{folder / "статья.tex", folder / "СТАТЬЯ.TEX"}}));
  EXPECT_EQ(ParseCommandLine({folder / "статья.tex", folder / "глава"}),
            CommandLine(UsageError{"no file named '" + folder / "глава" + "'"}));
  EXPECT_EQ(ParseCommandLine({folder / "нет.tex"}), CommandLine(UsageError{"unknown action '" + folder / "нет.tex" + "'"}));
}

}  // namespace
}  // namespace kirlat
