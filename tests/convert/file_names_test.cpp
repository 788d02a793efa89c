#include "convert/file_names.h"

#include <gtest/gtest.h>

namespace kirlat {
namespace {

struct NameCase {
  const char* path;
  const char* working;
  const char* backup;
};

// The backup is cut in the file name only, so no two documents of different names in one folder,
// or documents in folders with dots in their names, share a backup.
constexpr NameCase kNameCases[] = {
    {"/texts/paper.tex", "/texts/tmp.tex", "/texts/paper.~te"},
    {"/texts/paper.old.tex", "/texts/tmp.tex", "/texts/paper.~te"},
    {"/my.texts/paper.tex", "/my.texts/tmp.tex", "/my.texts/paper.~te"},
    {"./paper.tex", "./tmp.tex", "./paper.~te"},
    {"./a.tex", "./tmp.tex", "./a.~te"},
    {"/texts/paper", "/texts/tmp.tex", "/texts/paper.~te"},
    {"paper.tex", "tmp.tex", "paper.~te"},
    {"/home/u/.local/notes.tex", "/home/u/.local/tmp.tex", "/home/u/.local/notes.~te"},
    {"/texts/.hidden", "/texts/tmp.tex", "/texts/.hidden.~te"},
    {"/texts/.hidden.tex", "/texts/tmp.tex", "/texts/.hidden.~te"},
    {"C:\\texts\\paper.tex", "tmp.tex", "C:\\texts\\paper.~te"},
    {"/texts/paper.~te", "/texts/tmp.tex", "/texts/paper.~te"},
};

TEST(FileNames, WorkingAndBackupNames) {
  for (const auto& c : kNameCases) {
    EXPECT_EQ(WorkingFilePath(c.path), c.working) << c.path;
    EXPECT_EQ(BackupFilePath(c.path), c.backup) << c.path;
  }
}

}  // namespace
}  // namespace kirlat
