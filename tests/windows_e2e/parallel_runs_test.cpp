// Eight runs of kirlat.com at once in one folder, each on a file of its own, as a script that
// starts them in the background does: each file ends with its own result and its own backup, as
// build/kirlat leaves them converting the same files one after another.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/documents.h"
#include "tests/windows_e2e/two_builds.h"

namespace kirlat::testing {
namespace {

const std::vector<std::string> kNames = {"paper.tex",   "paper.a.tex", "paper.b.tex", "paper.c.tex",
                                         "paper.d.tex", "paper.e.tex", "paper.f.tex", "paper.g.tex"};

Files Documents() {
  Files files;
  for (std::size_t i = 0; i < kNames.size(); ++i) files[kNames[i]] = SwDocument(200000 + 1000 * i, 40 + i);
  return files;
}

// Each of the steps in turn, each step's runs all at once, one file each.
Files ConvertedAtOnce(const Files& before, const std::vector<Arguments>& steps) {
  const TempFolder folder;
  Make(folder, before);
  ChildOptions options;
  options.folder = folder.Path();
  for (const Arguments& step : steps) {
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (const std::string& name : kNames) {
      Arguments arguments = step;
      arguments.push_back(name);
      runs.push_back(std::make_unique<ChildProcess>(CommandOf(Build::kWindows, arguments), options));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const ChildResult run = runs[i]->Wait();
      EXPECT_TRUE(run.Succeeded()) << kNames[i] << ": " << run.errors;
      EXPECT_EQ(run.errors, "") << kNames[i];
    }
  }
  return Snapshot(folder);
}

// The same steps on the same files by the Linux build, one call for all the files.
Files ConvertedOneAfterAnother(const Files& before, const std::vector<Arguments>& steps) {
  const TempFolder folder;
  Make(folder, before);
  ChildOptions options;
  options.folder = folder.Path();
  for (Arguments arguments : steps) {
    arguments.insert(arguments.end(), kNames.begin(), kNames.end());
    const ChildResult run = RunChild(CommandOf(Build::kLinux, arguments), options);
    EXPECT_TRUE(run.Succeeded()) << run.errors;
  }
  return Snapshot(folder);
}

TEST(ParallelRuns, EightAtOnceInOneFolderEachEndWithItsOwnResultAndBackup) {
  const Files documents = Documents();
  const std::vector<Arguments> steps = {{"fromsw", "1251"}, {"tosw", "1251"}, {"fromsw", "65001", "--no-merge"}};
  const Files linux = ConvertedOneAfterAnother(documents, steps);
  ASSERT_EQ(linux.size(), 2 * kNames.size()) << "each document and its backup";
  EXPECT_EQ(ConvertedAtOnce(documents, steps), linux);
}

}  // namespace
}  // namespace kirlat::testing
