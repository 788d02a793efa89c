// Many conversions at once in one folder, as `xargs -P` starts them: every document converts, and
// each ends as it would alone. Conversions of different files share nothing but the folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/documents.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

constexpr int kDocuments = 200;

std::string Name(int i) { return "doc" + std::to_string(i) + ".tex"; }

// A small SW document of its own for each number.
std::string Document(int i) { return SwDocument(2000 + 10 * i, i); }

std::string ConvertedAlone(const std::string& content) {
  TempFolder folder;
  folder.Write("paper.tex", content);
  ChildOptions options;
  options.folder = folder.Path();
  EXPECT_TRUE(RunChild({KIRLAT_PROGRAM, "fromsw", "1251", "paper.tex"}, options).Succeeded());
  return folder.Read("paper.tex");
}

TEST(ParallelRuns, XargsOverTwoHundredDocumentsInOneFolderConvertsEveryOne) {
  for (const char* perCall : {"1", "25"}) {
    SCOPED_TRACE(std::string(perCall) + " files per call");
    TempFolder folder;
    folder.Write("tmp.tex", "the user's scratch file");
    for (int i = 0; i < kDocuments; ++i) folder.Write(Name(i), Document(i));
    ChildOptions options;
    options.folder = folder.Path();
    const std::string command = std::string("ls doc*.tex | xargs -P8 -n") + perCall + " '" + KIRLAT_PROGRAM +
                                "' fromsw 1251";
    const ChildResult run = RunChild({"/bin/sh", "-c", command}, options);
    EXPECT_TRUE(run.Succeeded()) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(folder.Read("tmp.tex"), "the user's scratch file");
    EXPECT_EQ(folder.Names().size(), 2u * kDocuments + 1) << "a document and its backup each, and tmp.tex";
    for (int i = 0; i < kDocuments && !HasFailure(); ++i) {
      SCOPED_TRACE(Name(i));
      EXPECT_EQ(folder.Read(Name(i)), ConvertedAlone(Document(i)));
      EXPECT_EQ(folder.Read("doc" + std::to_string(i) + ".~te"), Document(i));
    }
  }
}

}  // namespace
}  // namespace kirlat::testing
