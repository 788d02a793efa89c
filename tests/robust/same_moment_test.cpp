// Many files of one folder, each converted by a run of its own, all started at the same moment:
// every file must end holding its own result, and every backup its own file's original, never
// another file's. Files whose names differ only in their last extension share a backup name: that
// backup holds one of their originals. On a file system with unnamed files and on one without,
// where the runs write under hidden names and clear away those that no run holds.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/robust/conversions.h"
#include "tests/support/child_process.h"
#include "tests/support/documents.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

struct Named {
  std::string file;
  std::string backup;
};

const std::vector<Named> kFiles = {
    {"paper.tex", "paper.~te"},     {"paper.a.tex", "paper.a.~te"}, {"paper.b.tex", "paper.b.~te"},
    {"paper.c.tex", "paper.c.~te"}, {"paper.d.tex", "paper.d.~te"}, {"paper.e.tex", "paper.e.~te"},
    {"paper.f.tex", "paper.f.~te"}, {"paper.g.tex", "paper.g.~te"}, {"q.tex", "q.~te"},
    {"q.txt", "q.~te"},             {"q", "q.~te"},
};

// Each file's own text, small enough for the runs to meet at every stage of one another.
std::string ContentOf(const Conversion& conversion, std::size_t file, int round) {
  const unsigned seed = static_cast<unsigned>(round * 100 + file);
  return &conversion == &ToSw() ? RussianTexDocument(600 + file * 37, seed) : SwDocument(2000 + file * 311, seed);
}

void ExpectEachHoldsItsOwn(const TempFolder& folder, const Conversion& conversion, int round) {
  std::set<std::string> names;
  std::set<std::string> qOriginals;
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    const std::string original = ContentOf(conversion, i, round);
    SCOPED_TRACE(kFiles[i].file);
    EXPECT_TRUE(folder.Read(kFiles[i].file) == ConvertedAlone(conversion, original)) << "holds another's text";
    if (kFiles[i].backup == "q.~te")
      qOriginals.insert(original);
    else
      EXPECT_TRUE(folder.Read(kFiles[i].backup) == original) << "its backup is another's";
    names.insert(kFiles[i].file);
    names.insert(kFiles[i].backup);
  }
  EXPECT_EQ(qOriginals.count(folder.Read("q.~te")), 1u) << "the shared backup holds none of its files' originals";
  const std::vector<std::string> found = folder.Names();
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), names) << "a file appeared or went";
}

void ConvertAllAtOnce(const Conversion& conversion, int rounds, const ChildOptions& base) {
  for (int round = 0; round < rounds && !::testing::Test::HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder;
    for (std::size_t i = 0; i < kFiles.size(); ++i) folder.Write(kFiles[i].file, ContentOf(conversion, i, round));
    ChildOptions options = base;
    options.folder = folder.Path();
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (const Named& named : kFiles) runs.push_back(std::make_unique<ChildProcess>(conversion.On(named.file), options));
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const ChildResult run = runs[i]->Wait();
      EXPECT_TRUE(run.Succeeded()) << kFiles[i].file << ": " << run.errors;
    }
    ExpectEachHoldsItsOwn(folder, conversion, round);
  }
}

constexpr int kRounds = kSanitized ? 30 : 100;

TEST(SameMoment, EveryFileHoldsItsOwnResultAndBackup) {
  for (const Conversion* conversion : {&FromSwMerging(), &ToSw()}) {
    SCOPED_TRACE(conversion->name);
    ConvertAllAtOnce(*conversion, kRounds, {});
  }
  std::cout << "[ figures  ] same moment: " << kFiles.size() << " files at once, " << kRounds
            << " rounds each of fromsw and tosw\n";
}

TEST(SameMoment, WithoutUnnamedFilesEveryFileHoldsItsOwnResultAndBackup) {
  ChildOptions options;
  options.preload = KIRLAT_NO_UNNAMED_FILES;
  for (const Conversion* conversion : {&FromSwMerging(), &ToSw()}) {
    SCOPED_TRACE(conversion->name);
    ConvertAllAtOnce(*conversion, kRounds / 3, options);
  }
}

}  // namespace
}  // namespace kirlat::testing
