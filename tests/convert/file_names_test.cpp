#include "convert/files/file_names.h"

#include <gtest/gtest.h>

namespace kirlat {
namespace {

struct NameCase {
  const char* path;
  const char* working;
  const char* backup;
};

// The backup replaces the file name's last extension, so documents that differ in more than their
// last extension, or that sit in folders with dots in their names, never share a backup.
constexpr NameCase kNameCases[] = {
    {"/texts/paper.tex", "/texts/tmp.tex", "/texts/paper.~te"},
    {"/texts/paper.old.tex", "/texts/tmp.tex", "/texts/paper.old.~te"},
    {"/texts/ch.1.tex", "/texts/tmp.tex", "/texts/ch.1.~te"},
    {"/texts/q.txt", "/texts/tmp.tex", "/texts/q.~te"},
    {"/texts/paper.", "/texts/tmp.tex", "/texts/paper.~te"},
    {"/my.texts/paper.tex", "/my.texts/tmp.tex", "/my.texts/paper.~te"},
    {"./paper.tex", "./tmp.tex", "./paper.~te"},
    {"./a.tex", "./tmp.tex", "./a.~te"},
    {"/texts/paper", "/texts/tmp.tex", "/texts/paper.~te"},
    {"paper.tex", "tmp.tex", "paper.~te"},
    {"/home/u/.local/notes.tex", "/home/u/.local/tmp.tex", "/home/u/.local/notes.~te"},
    {"/texts/.hidden", "/texts/tmp.tex", "/texts/.hidden.~te"},
    {"/texts/.hidden.tex", "/texts/tmp.tex", "/texts/.hidden.~te"},
#if defined(_WIN32)
    // Windows' own separators, and a drive's current folder.
    {"C:\\texts\\paper.tex", "C:\\texts\\tmp.tex", "C:\\texts\\paper.~te"},
    {"C:paper.tex", "C:tmp.tex", "C:paper.~te"},
    {"texts\\my.texts\\paper.old.tex", "texts\\my.texts\\tmp.tex", "texts\\my.texts\\paper.old.~te"},
#else
    // A backslash is an ordinary byte of a name.
    {"C:\\texts\\paper.tex", "tmp.tex", "C:\\texts\\paper.~te"},
#endif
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
