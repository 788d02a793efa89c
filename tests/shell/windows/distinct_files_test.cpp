#include "app/distinct_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::PathOf;
using testing::TempFolder;

// Windows names one file in any letter case, through "." and "..", and by its hard links: converted
// twice, its backup would end holding the once-converted text.
TEST(DistinctFiles, EachFileOnDiskOnceWhateverTheLetterCaseOrPath) {
  const TempFolder folder;
  folder.Write("a.tex", "a");
  folder.Write("Статья.tex", "b");
  ASSERT_TRUE(std::filesystem::create_directory(PathOf(folder / "texts")));
  ASSERT_TRUE(::CreateHardLinkW(PathOf(folder / "hard.tex").c_str(), PathOf(folder / "a.tex").c_str(), nullptr));
  const std::vector<std::string> named = {
      folder / "a.tex",          folder / "A.TEX",         folder / "texts\\..\\a.tex", folder / "Статья.tex",
      folder / "hard.tex",       folder / "сТАТЬЯ.TEX",    folder / "missing.tex",      folder / "missing.tex",
      folder.Path() + "\\.\\a.tex", folder / "texts",        folder / "TEXTS\\",
  };
  const std::vector<std::string_view> distinct = DistinctFiles(named);
  EXPECT_EQ(std::vector<std::string>(distinct.begin(), distinct.end()),
            (std::vector<std::string>{folder / "a.tex", folder / "Статья.tex", folder / "missing.tex",
                                      folder / "missing.tex", folder / "texts"}));
}

}  // namespace
}  // namespace kirlat
