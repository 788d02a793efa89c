#include "app/windows/wildcards.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using Arguments = std::vector<std::string>;
using testing::TempFolder;

void MakeFolder(const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(testing::PathOf(path))); }

// The current folder, for the arguments without one, and back to where it was afterwards.
class InFolder {
 public:
  explicit InFolder(const TempFolder& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(testing::PathOf(folder.Path()));
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(Wildcards, ExpandInTheirFolderInNameOrder) {
  TempFolder folder;
  for (const char* name : {"c.tex", "B.tex", "a.tex", "ab.tex", "notes.txt", "статья.tex", "Статья 2.TEX",
                           "paper.texx", "paper.tex~"})
    folder.Write(name, "");
  MakeFolder(folder / "texts");
  folder.Write("texts/y.tex", "");
  folder.Write("texts/x.tex", "");
  MakeFolder(folder / "глава");
  folder.Write("глава/п.tex", "");
  const InFolder here(folder);
  struct Case {
    Arguments given, expanded;
  };
  const Case cases[] = {
      // Not paper.texx nor paper.tex~, which the file system finds by their short name PAPER~1.TEX.
      {{"*.tex"}, {"a.tex", "ab.tex", "B.tex", "c.tex", "Статья 2.TEX", "статья.tex"}},
      {{"*.TEX"}, {"a.tex", "ab.tex", "B.tex", "c.tex", "Статья 2.TEX", "статья.tex"}},
      {{"?.tex"}, {"a.tex", "B.tex", "c.tex"}},
      {{"a*"}, {"a.tex", "ab.tex"}},
      {{"стат*"}, {"Статья 2.TEX", "статья.tex"}},
      {{"tex*"}, {"texts"}},
      {{"texts\\*.tex"}, {"texts\\x.tex", "texts\\y.tex"}},
      {{"texts/?.tex"}, {"texts/x.tex", "texts/y.tex"}},
      {{"глава\\*"}, {"глава\\п.tex"}},
      {{folder / "*.txt"}, {folder / "notes.txt"}},
      {{".\\*.txt"}, {".\\notes.txt"}},
      // Nothing matches: the argument stays, for its conversion to say so.
      {{"*.doc"}, {"*.doc"}},
      {{"missing\\*.tex"}, {"missing\\*.tex"}},
      // A wildcard only in a folder's name is no search.
      {{"tex*\\x.tex"}, {"tex*\\x.tex"}},
      // Names without wildcards are left as they are, there or not.
      {{"a.tex", "zzz.tex", "TEXTS"}, {"a.tex", "zzz.tex", "TEXTS"}},
      {{"fromsw", "--no-merge", "1251", "*.txt", "--", "?.tex"},
       {"fromsw", "--no-merge", "1251", "notes.txt", "--", "a.tex", "B.tex", "c.tex"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    EXPECT_EQ(WithWildcardsExpanded(c.given), c.expanded);
  }
}

// "*" is any name, hidden ones too, as on Windows' own command lines, but "." and ".." are none.
TEST(Wildcards, AStarAloneIsEveryNameButTheFolderItselfAndItsParent) {
  TempFolder folder;
  folder.Write("b.tex", "");
  folder.Write(".hidden", "");
  MakeFolder(folder / "a");
  const InFolder here(folder);
  EXPECT_EQ(WithWildcardsExpanded({"*"}), (Arguments{".hidden", "a", "b.tex"}));
  EXPECT_EQ(WithWildcardsExpanded({"a\\*"}), (Arguments{"a\\*"}));
}

}  // namespace
}  // namespace kirlat
