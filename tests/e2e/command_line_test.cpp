// build/kirlat on real files: what a script calling it sees (exit status, stdout and stderr) and
// what it finds on disk afterwards, with a display or without one.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

using Arguments = std::vector<std::string>;

// The program with exactly these arguments (no shell in between, so blanks, quotes and empty items
// reach it as they are), in the folder, without a display unless `options` gives one.
ChildResult RunIn(const TempFolder& folder, Arguments arguments, ChildOptions options = {}) {
  // The program's path goes in front as the first item of the argument list; arguments is a copy,
  // so the caller's list stays as it is and can still be printed or reused.
  arguments.insert(arguments.begin(), KIRLAT_PROGRAM);
  // Bare names such as paper.tex are found in this folder; a folder set by the caller is replaced.
  options.folder = folder.Path();
  return RunChild(arguments, options);
}

using Files = std::map<std::string, std::string>;

// Puts the files in the folder; "<folder>" makes a folder.
void Make(const TempFolder& folder, const Files& files) {
  // The map goes through the names in sorted order, and a folder's name sorts before the longer
  // names that begin with it, so "paper.~te" is made before "paper.~te/notes" is written into it.
  for (const auto& [name, content] : files) {
    if (content == "<folder>")
      ASSERT_EQ(::mkdir((folder / name).c_str(), 0755), 0);
    else
      folder.Write(name, content);
  }
}

// Every name in the folder with its content; folders show as "<folder>".
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
  // Only the names directly in the folder are listed: a file inside a subfolder does not show, and
  // a test that cares about one has to read it itself.
  std::map<std::string, std::string> entries;
  for (const auto& name : folder.Names()) {
    struct stat status;
    ::lstat((folder / name).c_str(), &status);
    entries[name] = S_ISDIR(status.st_mode) ? "<folder>" : folder.Read(name);
  }
  return entries;
}

// The same short text in three forms. kSw spells its two Cyrillic letters as escapes, kTex holds
// them as the bytes C4 E0 of code page 1251, and kMerged is kTex with its lines joined: "one
// \r\ntwo\r\n" becomes "one two\r\n\r\n", the one paragraph now one line with an empty line after
// it.
const std::string kSw = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo\r\n";
const std::string kTex = "\xC4\xE0 one \r\ntwo\r\n";
const std::string kMerged = "\xC4\xE0 one two\r\n\r\n";  // the command line always merges
// Ends every message about wrong arguments, and the one about the missing display as well.
const std::string kUsage =
    "Usage: kirlat [OPTION]... fromsw|tosw 866|1251|65001 FILE...\n"
    "Try 'kirlat --help' for more information.\n";

TEST(CommandLine, ConvertsAPathWithBlanksAndCyrillicLetters) {
  TempFolder folder;
  const std::string sub = "мои статьи";
  ASSERT_EQ(::mkdir((folder / sub).c_str(), 0755), 0);
  folder.Write(sub + "/статья 1.tex", kSw);
  const ChildResult run = RunIn(folder, {"fromsw", "1251", folder / sub + "/статья 1.tex"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(folder.Read(sub + "/статья 1.tex"), kMerged);
  // The backup has the same name with .tex turned into .~te, and holds the bytes from before the
  // conversion.
  EXPECT_EQ(folder.Read(sub + "/статья 1.~te"), kSw);
  // The conversion uses the name tmp.tex beside the file; after a success it must be gone. The
  // table of failures below has a case in which it stays.
  EXPECT_FALSE(folder.Exists(sub + "/tmp.tex"));
}

TEST(CommandLine, ConvertsABareFileNameInTheCurrentFolder) {
  struct Case {
    Arguments arguments;
    std::string input, result;
  };
  // fromsw joins the lines, while tosw keeps every line end, so kTex gives back exactly kSw. The
  // two letters are C4 E0 in code page 1251, 84 A0 in 866 and D0 94 D0 B0 in UTF-8, which both
  // "utf-8" and 65001 select.
  const Case cases[] = {
      {{"fromsw", "1251", "paper.tex"}, kSw, kMerged},
      {{"fromsw", "866", "paper.tex"}, kSw, "\x84\xA0 one two\r\n\r\n"},
      {{"fromsw", "utf-8", "paper.tex"}, kSw, "\xD0\x94\xD0\xB0 one two\r\n\r\n"},
      {{"tosw", "65001", "paper.tex"}, "\xD0\x94\xD0\xB0 one \r\ntwo\r\n", kSw},
      {{"tosw", "1251", "paper.tex"}, kTex, kSw},
      {{"tosw", "866", "paper.tex"}, "\x84\xA0 one \r\ntwo\r\n", kSw},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempFolder folder;
    folder.Write("paper.tex", c.input);
    const ChildResult run = RunIn(folder, c.arguments);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output + run.errors, "");
    // The whole folder is compared, so a leftover file fails the test just as a wrong result does.
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", c.result}, {"paper.~te", c.input}}));
  }
}

TEST(CommandLine, AFailedConversionExitsWith1AndTheMessageOnStderr) {
  struct Case {
    const char* situation;
    Files files;
    std::string input;
    std::string errors;
    Files after;  // the folder afterwards
  };
  // Each failure leaves the input as it was. In the last case the conversion gets as far as
  // replacing the file: paper.~te is a folder with a file in it, so it cannot make way for the
  // backup, paper.tex keeps its text, and tmp.tex stays behind with kTex, the letters converted
  // and the lines not yet joined.
  const Case cases[] = {
      {"a missing file", {}, "paper.tex", "kirlat: paper.tex: File not found.\n", {}},
      {"a missing folder", {}, "texts/paper.tex", "kirlat: texts/paper.tex: Invalid filename.\n", {}},
      {"a folder", {{"texts", "<folder>"}}, "texts/", "kirlat: texts/: File access denied.\n", {{"texts", "<folder>"}}},
      {"a path through a file", {{"paper.tex", kSw}}, "paper.tex/", "kirlat: paper.tex/: Invalid filename.\n",
       {{"paper.tex", kSw}}},
      {"a file converted already", {{"paper.tex", kTex}}, "paper.tex",
       "kirlat: paper.tex: The file holds 8-bit text and no SW escape: it is converted already.\n", {{"paper.tex", kTex}}},
      {"an old backup that cannot be deleted",
       {{"paper.tex", kSw}, {"paper.~te", "<folder>"}, {"paper.~te/notes", "keep"}},
       "paper.tex",
       "kirlat: paper.tex: I/O error 183. A file of the new name exists and cannot be replaced.\n",
       {{"paper.tex", kSw}, {"paper.~te", "<folder>"}, {"tmp.tex", kTex}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    TempFolder folder;
    Make(folder, c.files);
    const ChildResult run = RunIn(folder, {"fromsw", "1251", c.input});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(Snapshot(folder), c.after);
    // Snapshot shows a folder only as "<folder>", so files within one, such as paper.~te/notes,
    // are read here one by one.
    for (const auto& [name, content] : c.files) {
      if (name.find('/') != std::string::npos) {
        EXPECT_EQ(folder.Read(name), content);
      }
    }
  }
}

// A display for the window, however set, changes nothing for the command line: it never opens a
// window or connects to a display. A display that nothing serves, and Qt's offscreen platform.
const std::vector<std::string> kDisplaySettings[] = {
    {},
    {"DISPLAY=:99", "WAYLAND_DISPLAY=kirlat-nowhere"},
    {"QT_QPA_PLATFORM=offscreen"},
};

std::string UsageError(const std::string& reason) { return "kirlat: " + reason + "\n" + kUsage; }

// What a stream must hold: the text exactly, or only beginning with it.
struct Expected {
  std::string text;
  // True unless a row says otherwise, so {""} in a row demands an empty stream; as a mere
  // beginning, "" would match anything.
  bool whole = true;

  bool Matches(const std::string& actual) const { return whole ? actual == text : actual.starts_with(text); }
};
// Serves where the test does not fix the rest of the text: the help after its first line, and the
// error after "I/O error ".
Expected StartingWith(std::string text) { return {std::move(text), false}; }

// GoogleTest finds this by its name when it prints an Expected. The leading :: is needed because
// inside this namespace a plain testing:: means kirlat::testing.
void PrintTo(const Expected& expected, std::ostream* out) {
  *out << (expected.whole ? "" : "starting with ") << ::testing::PrintToString(expected.text);
}

// One run of the program: the folder before, what the program is given, what it must answer, and
// the folder after. The last two fields have defaults, so rows that need no standard input leave
// them out.
struct Row {
  const char* what;
  Files before;
  Arguments arguments;
  // 0 when all was done, even with warnings; 1 when a conversion failed; 2 when the arguments are
  // wrong, and then no file is touched.
  int exitStatus;
  Expected output;
  Expected errors;
  Files after;
  // The row for ./- gives text here that must not be used, since only a bare - means standard
  // input.
  std::optional<std::string> input = std::nullopt;  // on stdin
  // Writing into such a pipe raises SIGPIPE, which by default would kill the program; the row
  // wants exit status 1 and a message instead.
  bool outputReaderGone = false;                    // stdout a pipe nobody reads
};

const std::string kSynopsis = "Usage: kirlat [OPTION]... fromsw|tosw 866|1251|65001 FILE...\n";
const std::string kSwFailing = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\nnext\r\nthird\r\n\\UNICODE{0x4g0} two\r\n";
const Files kPaper = {{"paper.tex", kSw}};
const Files kPaperConverted = {{"paper.tex", kMerged}, {"paper.~te", kSw}};

// Some rows hold rules that are easy to break. Options count up to "--", also among the files, and
// all arguments are checked before the first conversion, so "--frob" after two files leaves both
// alone. One failing file does not stop those after it, but makes the exit status 1. paper.tex and
// ./paper.tex are one file, converted once; a second fromsw would fail, as the text is converted
// already. A warning speaks of the backup only for files, since the filter makes none.
const Row kRows[] = {
    {"help", kPaper, {"--help"}, 0, StartingWith(kSynopsis), {""}, kPaper},
    {"help, short", kPaper, {"-h", "fromsw", "1251", "paper.tex"}, 0, StartingWith(kSynopsis), {""}, kPaper},
    {"version", kPaper, {"--version"}, 0, {"kirlat 1.2.0\n"}, {""}, kPaper},
    {"version, short", kPaper, {"-V"}, 0, {"kirlat 1.2.0\n"}, {""}, kPaper},
    {"an unknown option", kPaper, {"-x", "fromsw", "1251", "paper.tex"}, 2, {""}, {UsageError("unknown option '-x'")}, kPaper},
    {"an unknown long option", kPaper, {"--merge", "fromsw", "1251", "paper.tex"}, 2, {""},
     {UsageError("unknown option '--merge'")}, kPaper},
    {"an unknown action", kPaper, {"FROMSW", "866", "paper.tex"}, 2, {""}, {UsageError("unknown action 'FROMSW'")}, kPaper},
    {"a file without an action that is not there", kPaper, {"paper.txt"}, 2, {""},
     {UsageError("unknown action 'paper.txt'")}, kPaper},
    {"files without an action, one not there", kPaper, {"paper.tex", "fromsw", "1251"}, 2, {""},
     {UsageError("no file named 'fromsw'")}, kPaper},
    {"an unknown code page", kPaper, {"fromsw", "855", "paper.tex"}, 2, {""}, {UsageError("unknown code page '855'")},
     kPaper},
    {"a code page not written exactly", kPaper, {"tosw", "1251 ", "paper.tex"}, 2, {""},
     {UsageError("unknown code page '1251 '")}, kPaper},
    {"no code page", kPaper, {"fromsw"}, 2, {""}, {UsageError("no code page given")}, kPaper},
    {"no file", kPaper, {"fromsw", "1251"}, 2, {""}, {UsageError("no file given")}, kPaper},
    {"the end of the options", kPaper, {"--", "fromsw", "1251", "paper.tex"}, 0, {""}, {""}, kPaperConverted},
    {"a file named like an option", {{"-x.tex", kSw}}, {"fromsw", "1251", "-x.tex"}, 2, {""},
     {UsageError("unknown option '-x.tex'")}, {{"-x.tex", kSw}}},
    {"a file named like an option, after the end of the options", {{"-x.tex", kSw}}, {"fromsw", "1251", "--", "-x.tex"},
     0, {""}, {""}, {{"-x.tex", kMerged}, {"-x.~te", kSw}}},
    {"a file named like an option, reached as ./", {{"-x.tex", kSw}}, {"fromsw", "1251", "./-x.tex"}, 0, {""}, {""},
     {{"-x.tex", kMerged}, {"-x.~te", kSw}}},
    {"the end of the options among the files", {{"a.tex", kSw}, {"--help", kSw}}, {"fromsw", "1251", "a.tex", "--", "--help"},
     0, {""}, {""}, {{"a.tex", kMerged}, {"a.~te", kSw}, {"--help", kMerged}, {"--help.~te", kSw}}},
    {"an unknown option after the files: nothing converted", {{"a.tex", kSw}, {"b.tex", kSw}},
     {"fromsw", "1251", "a.tex", "b.tex", "--frob"}, 2, {""}, {UsageError("unknown option '--frob'")},
     {{"a.tex", kSw}, {"b.tex", kSw}}},
    {"no merging, before the action", kPaper, {"--no-merge", "fromsw", "1251", "paper.tex"}, 0, {""}, {""},
     {{"paper.tex", kTex}, {"paper.~te", kSw}}},
    {"no merging, after the action", kPaper, {"fromsw", "--no-merge", "1251", "paper.tex"}, 0, {""}, {""},
     {{"paper.tex", kTex}, {"paper.~te", kSw}}},
    {"no merging, among the files", {{"a.tex", kSw}, {"b.tex", kSw}}, {"fromsw", "1251", "a.tex", "--no-merge", "b.tex"},
     0, {""}, {""}, {{"a.tex", kTex}, {"a.~te", kSw}, {"b.tex", kTex}, {"b.~te", kSw}}},
    {"no merging in the filter", {}, {"fromsw", "1251", "-", "--no-merge"}, 0, {kTex}, {""}, {}, kSw},
    {"no merging is nothing to tosw", {{"a.tex", kTex}}, {"tosw", "--no-merge", "1251", "a.tex"}, 0, {""}, {""},
     {{"a.tex", kSw}, {"a.~te", kTex}}},
    {"a code page by iconv's name", kPaper, {"fromsw", "Windows-1251", "paper.tex"}, 0, {""}, {""}, kPaperConverted},
    {"a code page by iconv's other name", {{"a.tex", "\x84\xA0\r\n"}}, {"tosw", "IBM866", "a.tex"}, 0, {""}, {""},
     {{"a.tex", "\\UNICODE{0x414}\\UNICODE{0x430}\r\n"}, {"a.~te", "\x84\xA0\r\n"}}},
    {"many files", {{"a.tex", kTex}, {"b.tex", kTex}, {"c.tex", kTex}}, {"tosw", "1251", "a.tex", "b.tex", "c.tex"}, 0,
     {""}, {""}, {{"a.tex", kSw}, {"a.~te", kTex}, {"b.tex", kSw}, {"b.~te", kTex}, {"c.tex", kSw}, {"c.~te", kTex}}},
    {"many files, one failing", {{"a.tex", kSw}, {"b.tex", kSw}}, {"fromsw", "1251", "a.tex", "missing.tex", "b.tex"}, 1,
     {""}, {"kirlat: missing.tex: File not found.\n"},
     {{"a.tex", kMerged}, {"a.~te", kSw}, {"b.tex", kMerged}, {"b.~te", kSw}}},
    {"the same file twice", kPaper, {"fromsw", "1251", "paper.tex", "./paper.tex"}, 0, {""}, {""}, kPaperConverted},
    {"standard input to standard output, merged", kPaper, {"fromsw", "1251", "-"}, 0, {kMerged}, {""}, kPaper, kSw},
    {"standard input to standard output, to SW", {}, {"tosw", "1251", "-"}, 0, {kSw}, {""}, {}, kTex},
    {"a failing filter", {}, {"fromsw", "1251", "-"}, 1, {"\xC4\xE0 one next\r\nthird\r\n"},
     {"kirlat: -: Line 4: '$4g0' is not a valid integer value.\n"}, {}, kSwFailing},
    {"a filter whose output nobody reads", {}, {"tosw", "1251", "-"}, 1, {""}, StartingWith("kirlat: -: I/O error "), {},
     kTex, true},
    {"a file named -", {{"-", kSw}}, {"fromsw", "1251", "./-"}, 0, {""}, {""}, {{"-", kMerged}, {"-.~te", kSw}}, kTex},
    {"a filter's text after an end-of-text mark", {}, {"tosw", "1251", "-"}, 0, {"ab"},
     {"kirlat: -: warning: the text ends at an end-of-text mark (0x1A) at byte 2; the 4 bytes after it are left "
      "out.\n"},
     {}, "ab\x1A" "cd\r\n"},
    {"a file's text after an end-of-text mark", {{"a.tex", "ab\x1A" "cd\r\n"}}, {"tosw", "1251", "a.tex"}, 0, {""},
     {"kirlat: a.tex: warning: the text ends at an end-of-text mark (0x1A) at byte 2; the 4 bytes after it are "
      "left out (the backup keeps them).\n"},
     {{"a.tex", "ab"}, {"a.~te", "ab\x1A" "cd\r\n"}}},
    {"characters lost, told", {{"a.tex", "\\UNICODE{0xAB}x\\UNICODE{0xBB}\r\n"}}, {"fromsw", "866", "a.tex"}, 0,
     {""},
     {"kirlat: a.tex: warning: 2 characters have no place in code page 866 and became \"?\"; the first, U+00AB, is "
      "on line 1.\n"},
     {{"a.tex", "?x?\r\n"}, {"a.~te", "\\UNICODE{0xAB}x\\UNICODE{0xBB}\r\n"}}},
    {"a filter with a file", kPaper, {"fromsw", "1251", "-", "paper.tex"}, 2, {""},
     {UsageError("'-' (standard input and output) must be the only file")}, kPaper},
};

// The filter with a standard stream missing, or with one file for both: a plain failure at once,
// and nothing written, rather than a program that reads its own pipe or its own output.
TEST(CommandLine, AFilterWithoutItsStreamsOrWithOneFileForBothFailsAtOnce) {
  const std::string closed = "kirlat: -: I/O error 6. The standard input or output is not open.\n";
  struct Case {
    const char* what;
    Arguments arguments;
    bool inputClosed, outputClosed, oneFile;
    std::string errors;
  };
  const Case cases[] = {
      {"no standard input, merging", {"fromsw", "1251", "-"}, true, false, false, closed},
      {"no standard input", {"tosw", "1251", "-"}, true, false, false, closed},
      {"no standard output, merging", {"fromsw", "1251", "-"}, false, true, false, closed},
      {"no standard output", {"tosw", "65001", "-"}, false, true, false, closed},
      {"one file for both", {"tosw", "1251", "-"}, false, false, true,
       "kirlat: -: Standard input and standard output are one file: the output would go over the text still to be "
       "read.\n"},
      {"one file for both, merging", {"fromsw", "1251", "-"}, false, false, true,
       "kirlat: -: Standard input and standard output are one file: the output would go over the text still to be "
       "read.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    // Present in every case, but only the one-file cases make it stdin and stdout at once; it has
    // to keep its text in all of them.
    folder.Write("a.tex", kTex);
    ChildOptions options;
    options.inputClosed = c.inputClosed;
    options.outputClosed = c.outputClosed;
    if (c.oneFile) options.inputAndOutput = folder / "a.tex";
    const ChildResult run = RunIn(folder, c.arguments, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(Snapshot(folder), (Files{{"a.tex", kTex}}));
  }
}

// What was asked to be seen, and could not be written: a message and a failure, as cat would say.
TEST(CommandLine, HelpOrVersionIntoAFullOrClosedOutputFails) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    TempFolder folder;
    ChildOptions full;
    // Every write to /dev/full fails with ENOSPC, the "No space left on device" below. A program
    // that buffers its text may see this only when it flushes, so the result of the flush matters
    // as much as that of the write.
    full.outputPath = "/dev/full";
    const ChildResult intoFull = RunIn(folder, {option}, full);
    EXPECT_EQ(intoFull.exitStatus, 1);
    EXPECT_EQ(intoFull.errors, "kirlat: write error: No space left on device\n");
    ChildOptions closed;
    closed.outputClosed = true;
    const ChildResult intoClosed = RunIn(folder, {option}, closed);
    EXPECT_EQ(intoClosed.exitStatus, 1);
    EXPECT_EQ(intoClosed.errors, "kirlat: write error: Bad file descriptor\n");
  }
}

TEST(CommandLine, WhatAScriptSeesWhateverTheDisplay) {
  for (const auto& display : kDisplaySettings) {
    for (const Row& row : kRows) {
      SCOPED_TRACE(std::string(row.what) + " " + ::testing::PrintToString(row.arguments) + " with " +
                   ::testing::PrintToString(display));
      // A new folder for each pair of row and display, as a conversion changes its files and a
      // second fromsw over them would fail.
      TempFolder folder;
      Make(folder, row.before);
      ChildOptions options;
      options.environment = display;
      options.input = row.input;
      options.outputReaderGone = row.outputReaderGone;
      const ChildResult run = RunIn(folder, row.arguments, options);
      EXPECT_EQ(run.exitStatus, row.exitStatus) << "signal " << run.signal;
      EXPECT_TRUE(row.output.Matches(run.output))
          << "stdout " << ::testing::PrintToString(run.output) << ", not " << ::testing::PrintToString(row.output);
      EXPECT_TRUE(row.errors.Matches(run.errors))
          << "stderr " << ::testing::PrintToString(run.errors) << ", not " << ::testing::PrintToString(row.errors);
      EXPECT_EQ(Snapshot(folder), row.after);
    }
  }
}

// Every failure is one line, whatever it says: a script may count them, and runs in parallel may
// share a stderr.
TEST(CommandLine, EachFailedFileIsOneLine) {
  TempFolder folder;
  folder.Write("paper.tex", kSw);
  ASSERT_EQ(::mkdir((folder / "texts").c_str(), 0755), 0);
  // The failures are reported in the order of the arguments, and paper.tex is converted between
  // them. The line break in the last name is printed as a backslash and an n, which keeps its
  // message on one line.
  const ChildResult run = RunIn(folder, {"fromsw", "1251", "missing.tex", "texts", "paper.tex", "two\nlines.tex"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors,
            "kirlat: missing.tex: File not found.\n"
            "kirlat: texts: File access denied.\n"
            "kirlat: two\\nlines.tex: File not found.\n");
  EXPECT_EQ(folder.Read("paper.tex"), kMerged);
}

// With every display variable set, as in a desktop's terminal, neither the window library nor any
// Qt library is loaded: the dynamic loader, asked to tell what it loads, names neither.
TEST(CommandLine, LoadsNoQtWhateverTheDisplay) {
  const Arguments commandLines[] = {
      {"fromsw", "1251", "paper.tex"},
      {"tosw", "866", "missing.tex"},
      {"fromsw", "1251", "-"},
      {"--help"},
      {"fromsw", "855", "paper.tex"},
  };
  for (const auto& arguments : commandLines) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    TempFolder folder;
    folder.Write("paper.tex", kSw);
    ChildOptions options;
    // LD_DEBUG=files makes the glibc loader write the libraries it loads to stderr, among the
    // program's own messages, so the test searches stderr and does not compare it whole.
    options.environment = {"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=offscreen", "LD_DEBUG=files"};
    options.input = kSw;
    const ChildResult run = RunIn(folder, arguments, options);
    EXPECT_FALSE(run.timedOut);
    // Without this check the two searches below would pass on a loader that reports nothing.
    ASSERT_NE(run.errors.find("file=libc.so.6"), std::string::npos) << "the loader told nothing: " << run.errors;
    EXPECT_EQ(run.errors.find("libkirlat-window"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("libQt6"), std::string::npos) << run.errors;
  }
}

TEST(CommandLine, EmptyArgumentsCountAsNothing) {
  // The empty items stand before, between and after the real ones. They have to be dropped before
  // the action, the code page and the files are told apart; otherwise the second row would take ""
  // for the code page.
  const Arguments cases[] = {
      {"", "fromsw", "1251", "paper.tex"},
      {"fromsw", "", "1251", "paper.tex"},
      {"fromsw", "1251", "", "paper.tex"},
      {"fromsw", "1251", "paper.tex", ""},
      {"", "", "fromsw", "", "1251", "", "paper.tex", "", ""},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    TempFolder folder;
    folder.Write("paper.tex", kSw);
    const ChildResult run = RunIn(folder, arguments);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(folder.Read("paper.tex"), kMerged);
  }
}

TEST(CommandLine, AskedForTheWindowWithoutADisplayItSaysSoAndExitsWith3) {
  // No action given means the window, with or without files; empty arguments count as none here
  // too, and a file named three times changes nothing. RunIn is given no display, so each run ends
  // in the refusal.
  for (const Arguments& arguments :
       {Arguments{}, Arguments{"", ""}, Arguments{"paper.tex"}, Arguments{"paper.tex", "./paper.tex", "paper.tex"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    TempFolder folder;
    folder.Write("paper.tex", kSw);
    const ChildResult run = RunIn(folder, arguments);
    // A status of its own, so a script can tell a missing display from a failed conversion, 1, and
    // from wrong arguments, 2.
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(run.errors,
              "kirlat: the window needs a graphical session; without one, convert from the command line:\n" + kUsage);
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", kSw}}));
  }
}

}  // namespace
}  // namespace kirlat::testing
