#include "app/distinct_files.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

TEST(DistinctFiles, EachFileOnDiskOnceInTheOrderGiven) {
  const testing::TempFolder folder;
  folder.Write("a.tex", "a");
  folder.Write("b.tex", "b");
  ASSERT_EQ(::link((folder / "a.tex").c_str(), (folder / "hard.tex").c_str()), 0);
  ASSERT_EQ(::symlink("b.tex", (folder / "soft.tex").c_str()), 0);
  const std::vector<std::string> named = {
      folder / "a.tex",    folder / "./a.tex",      folder / "b.tex", folder / "hard.tex",
      folder / "soft.tex", folder / "missing.tex", folder / "missing.tex", folder / "b.tex",
  };
  // A name that leads nowhere is kept each time, for its conversion to fail with its own message.
  const std::vector<std::string_view> distinct = DistinctFiles(named);
  EXPECT_EQ(std::vector<std::string>(distinct.begin(), distinct.end()),
            (std::vector<std::string>{folder / "a.tex", folder / "b.tex", folder / "missing.tex", folder / "missing.tex"}));
}

}  // namespace
}  // namespace kirlat
