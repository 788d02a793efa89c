// kirlat.com under Wine against build/kirlat, each on files of its own: the same arguments on the
// same files give the same exit status, output, messages, results and backups, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/documents.h"
#include "tests/windows_e2e/two_builds.h"

namespace kirlat::testing {
namespace {

// Both builds, and the status both must have: two runs that failed alike for a reason of the
// test's own would be the same too.
void ExpectSameAsLinux(const Files& before, const Arguments& arguments, int exitStatus) {
  SCOPED_TRACE(::testing::PrintToString(arguments));
  // The Linux run comes first because its outcome is the expected value; nothing about the
  // messages or files is written down in the tests themselves.
  const Outcome linux = RunOn(Build::kLinux, before, arguments);
  EXPECT_EQ(linux.exitStatus, exitStatus) << ::testing::PrintToString(linux);
  // An Outcome carries the exit status, the signal, both output streams and the folder's files
  // afterwards, so one comparison covers them together.
  EXPECT_EQ(RunOn(Build::kWindows, before, arguments), linux);
}

// Kept as strings because they go onto the command line as they stand; 65001 is the Windows number
// of UTF-8.
const char* const kCodePages[] = {"866", "1251", "65001"};

// Russian TeX in a code page, as the Linux build makes it of an SW document.
std::string RussianTexOf(const std::string& sw, const std::string& codePage) {
  ChildOptions options;
  options.input = sw;
  // The "-" makes it a filter, so the text goes in and out through the child's streams and no file
  // is needed. A failed run is recorded, but its output is still returned and the test goes on.
  const ChildResult run = RunChild(CommandOf(Build::kLinux, {"fromsw", codePage, "--no-merge", "-"}), options);
  EXPECT_TRUE(run.Succeeded()) << run.errors;
  return run.output;
}

// A small document and one far larger than any buffer, so that reads and writes come in pieces.
TEST(SameAsLinux, EveryActionAndCodePageOnGeneratedDocuments) {
  // 3000 and 3 << 20, which is 3,145,728. Each size makes ten comparisons: three for each of the
  // three code pages, and one more after them.
  for (const std::size_t size : {std::size_t{3000}, std::size_t{3} << 20}) {
    const std::string sw = SwDocument(size, static_cast<unsigned>(size));
    for (const char* codePage : kCodePages) {
      ExpectSameAsLinux({{"paper.tex", sw}}, {"fromsw", codePage, "paper.tex"}, 0);
      // The option stands before the code page here, so its place among the arguments is tried
      // along with its effect.
      ExpectSameAsLinux({{"paper.tex", sw}}, {"fromsw", "--no-merge", codePage, "paper.tex"}, 0);
      // The way back needs text that is really in this code page, so the Linux build first makes
      // it from the same SW document. Both builds then start from those same bytes.
      ExpectSameAsLinux({{"paper.tex", RussianTexOf(sw, codePage)}}, {"tosw", codePage, "paper.tex"}, 0);
    }
    // Outside the loop over the code pages, because this generated text is converted as 1251 only.
    ExpectSameAsLinux({{"paper.tex", RussianTexDocument(size, 7)}}, {"tosw", "1251", "paper.tex"}, 0);
  }
}

// The same two lines in three forms: Д and а as escapes, as the 1251 bytes C4 E0, and as the UTF-8
// bytes D0 94 D0 B0. A case chooses a right or a wrong input for its code page by choosing among
// them.
const std::string kSw = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo\r\n";
const std::string kTex = "\xC4\xE0 one \r\ntwo\r\n";
const std::string kUtf8 = "\xD0\x94\xD0\xB0 one \r\ntwo\r\n";

// One row of a table: the files put in the folder before the run, the arguments, and the status
// expected of both builds. `what` only names the row in a failure's trace.
struct Case {
  const char* what;
  Files before;
  Arguments arguments;
  int exitStatus;
};

TEST(SameAsLinux, FilesNamesAndFailures) {
  // Status 1 stands for a run in which some file failed, even if others were named beside it. The
  // rows with paper.~te turn on that being the backup name of paper.tex: a file there may be
  // replaced, a folder there makes the run fail. The literal with \x1A is split in two because c
  // and d are hex digits and would be read as part of the escape.
  const Case cases[] = {
      {"a Cyrillic name in a Cyrillic folder", {{"мои статьи/статья 1.tex", kSw}},
       {"fromsw", "1251", "мои статьи/статья 1.tex"}, 0},
      {"Cyrillic folders in Cyrillic folders", {{"Глава Ё/ещё/№ 2 — ёж.tex", kUtf8}},
       {"tosw", "65001", "Глава Ё/ещё/№ 2 — ёж.tex"}, 0},
      {"many files", {{"a.tex", kSw}, {"b.tex", kSw}, {"в.tex", kSw}}, {"fromsw", "866", "a.tex", "b.tex", "в.tex"}, 0},
      {"many files, one missing and one named twice", {{"a.tex", kTex}, {"b.tex", kTex}},
       {"tosw", "1251", "a.tex", "нет.tex", "./a.tex", "b.tex"}, 1},
      {"a missing file", {}, {"fromsw", "1251", "paper.tex"}, 1},
      {"a missing folder", {}, {"fromsw", "1251", "texts/paper.tex"}, 1},
      {"a folder", {{"texts", kFolder}}, {"fromsw", "1251", "texts"}, 1},
      {"a path through a file", {{"paper.tex", kSw}}, {"fromsw", "1251", "paper.tex/"}, 1},
      {"a file converted already", {{"paper.tex", kTex}}, {"fromsw", "1251", "paper.tex"}, 1},
      {"a broken escape", {{"paper.tex", "\\UNICODE{0x414}\r\nnext\r\n\\UNICODE{0x4g0} two\r\n"}},
       {"fromsw", "1251", "paper.tex"}, 1},
      {"UTF-8 given as 1251", {{"paper.tex", kUtf8}}, {"tosw", "1251", "paper.tex"}, 1},
      {"text that is not UTF-8", {{"paper.tex", kTex}}, {"tosw", "65001", "paper.tex"}, 1},
      {"an escape of no character in UTF-8", {{"paper.tex", "a\r\n\\UNICODE{0xD800}\r\n"}}, {"fromsw", "65001", "paper.tex"},
       1},
      {"the file's own backup name", {{"paper.~te", kSw}}, {"fromsw", "1251", "paper.~te"}, 1},
      {"an old backup replaced", {{"paper.tex", kSw}, {"paper.~te", "old"}}, {"fromsw", "1251", "paper.tex"}, 0},
      {"an old backup that is a folder", {{"paper.tex", kSw}, {"paper.~te/notes", "keep"}}, {"fromsw", "1251", "paper.tex"},
       1},
      {"text after an end-of-text mark", {{"a.tex", "ab\x1A" "cd\r\n"}}, {"tosw", "1251", "a.tex"}, 0},
      {"characters the code page lacks", {{"a.tex", "\\UNICODE{0xAB}x\\UNICODE{0xBB}\r\n"}}, {"fromsw", "866", "a.tex"}, 0},
      {"a file named like an option, after the end of the options", {{"-x.tex", kSw}}, {"fromsw", "1251", "--", "-x.tex"},
       0},
      {"a file named -", {{"-", kSw}}, {"fromsw", "1251", "./-"}, 0},
  };
  for (const Case& c : cases) {
    // Names the row in the report. The checks below do not stop the test, so one run shows every
    // row that differs.
    SCOPED_TRACE(c.what);
    ExpectSameAsLinux(c.before, c.arguments, c.exitStatus);
  }
}

TEST(SameAsLinux, OptionsAndUsageErrors) {
  const Files paper = {{"paper.tex", kSw}};
  // Status 2 stands for a command line that is refused, 0 for one that is accepted. Several rows
  // mark a border between the two: "1251 " with a space is refused while "Windows-1251" is taken,
  // and --no-merge may stand among the files while -x.tex may not, unless "--" comes before it, as
  // in the table above. Empty arguments must reach the program as such and still leave a valid
  // conversion.
  const Case rows[] = {
      {"help", paper, {"--help"}, 0},
      {"help, short, before a conversion", paper, {"fromsw", "-h", "1251", "paper.tex"}, 0},
      {"version", paper, {"--version"}, 0},
      {"version, short", paper, {"-V"}, 0},
      {"an unknown option", paper, {"-x", "fromsw", "1251", "paper.tex"}, 2},
      {"an unknown option after the files", paper, {"fromsw", "1251", "paper.tex", "--frob"}, 2},
      {"an unknown action", paper, {"FROMSW", "866", "paper.tex"}, 2},
      {"a Cyrillic word for an action", paper, {"изsw", "866", "paper.tex"}, 2},
      {"a word that is neither an action nor a file", paper, {"paper.txt"}, 2},
      {"files without an action, one not there", paper, {"paper.tex", "fromsw", "1251"}, 2},
      {"an unknown code page", paper, {"fromsw", "855", "paper.tex"}, 2},
      {"a code page not written exactly", paper, {"tosw", "1251 ", "paper.tex"}, 2},
      {"no code page", paper, {"fromsw"}, 2},
      {"no file", paper, {"fromsw", "1251"}, 2},
      {"the filter with a file", paper, {"fromsw", "1251", "-", "paper.tex"}, 2},
      {"a file named like an option", {{"-x.tex", kSw}}, {"fromsw", "1251", "-x.tex"}, 2},
      {"the end of the options", paper, {"--", "fromsw", "1251", "paper.tex"}, 0},
      {"no merging among the files", {{"a.tex", kSw}, {"b.tex", kSw}}, {"fromsw", "1251", "a.tex", "--no-merge", "b.tex"}, 0},
      {"a code page by iconv's name", paper, {"fromsw", "Windows-1251", "paper.tex"}, 0},
      {"a code page by iconv's other name", paper, {"fromsw", "IBM866", "paper.tex"}, 0},
      {"empty arguments", paper, {"", "fromsw", "", "utf-8", "paper.tex", ""}, 0},
  };
  for (const Case& c : rows) {
    SCOPED_TRACE(c.what);
    ExpectSameAsLinux(c.before, c.arguments, c.exitStatus);
  }
}

}  // namespace
}  // namespace kirlat::testing
