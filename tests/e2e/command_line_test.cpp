// build/kirlat on real files without a display: what a script calling it sees (exit status and
// stderr) and what it finds on disk afterwards.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

using Arguments = std::vector<std::string>;

// The program with exactly these arguments (no shell in between, so blanks, quotes and empty items
// reach it as they are), in the folder, without a display.
ChildResult RunIn(const TempFolder& folder, Arguments arguments) {
  arguments.insert(arguments.begin(), KIRLAT_PROGRAM);
  ChildOptions options;
  options.folder = folder.Path();
  return RunChild(arguments, options);
}

// Every name in the folder with its content; folders show as "<folder>".
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& name : folder.Names()) {
    struct stat status;
    ::lstat((folder / name).c_str(), &status);
    entries[name] = S_ISDIR(status.st_mode) ? "<folder>" : folder.Read(name);
  }
  return entries;
}

const std::string kSw = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo\r\n";
const std::string kTex = "\xC4\xE0 one \r\ntwo\r\n";
const std::string kMerged = "\xC4\xE0 one two\r\n\r\n";  // the command line always merges
const std::string kUsage =
    "Usage: kirlat [OPTION]... fromsw|tosw 866|1251 FILE...\n"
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
  EXPECT_EQ(folder.Read(sub + "/статья 1.~te"), kSw);
  EXPECT_FALSE(folder.Exists(sub + "/tmp.tex"));
}

TEST(CommandLine, ConvertsABareFileNameInTheCurrentFolder) {
  struct Case {
    Arguments arguments;
    std::string input, result;
  };
  const Case cases[] = {
      {{"fromsw", "1251", "paper.tex"}, kSw, kMerged},
      {{"fromsw", "866", "paper.tex"}, kSw, "\x84\xA0 one two\r\n\r\n"},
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
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", c.result}, {"paper.~te", c.input}}));
  }
}

TEST(CommandLine, AFailedConversionExitsWith1AndTheMessageOnStderr) {
  struct Case {
    const char* situation;
    std::map<std::string, std::string> files;  // "<folder>" makes a folder
    std::string input;
    std::string errors;
    std::map<std::string, std::string> after;  // the folder afterwards
  };
  const Case cases[] = {
      {"a missing file", {}, "paper.tex", "kirlat: paper.tex: File not found.\n", {}},
      {"a missing folder", {}, "texts/paper.tex", "kirlat: texts/paper.tex: Invalid filename.\n", {}},
      {"a folder", {{"texts", "<folder>"}}, "texts/", "kirlat: texts/: File access denied.\n", {{"texts", "<folder>"}}},
      {"a path through a file", {{"paper.tex", kSw}}, "paper.tex/", "kirlat: paper.tex/: Invalid filename.\n",
       {{"paper.tex", kSw}}},
      {"the working file itself", {{"tmp.tex", kSw}}, "tmp.tex",
       "kirlat: tmp.tex: I/O error 32. Another run is converting this file, or it changed while it was converted.\n",
       {{"tmp.tex", kSw}}},
      {"an old backup that cannot be deleted",
       {{"paper.tex", kSw}, {"paper.~te", "<folder>"}, {"paper.~te/notes", "keep"}},
       "paper.tex",
       "kirlat: paper.tex: I/O error 183. A file of the new name exists and cannot be replaced.\n",
       {{"paper.tex", kSw}, {"paper.~te", "<folder>"}, {"tmp.tex", kTex}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    TempFolder folder;
    for (const auto& [name, content] : c.files) {
      if (content == "<folder>") {
        ASSERT_EQ(::mkdir((folder / name).c_str(), 0755), 0);
      } else {
        folder.Write(name, content);
      }
    }
    const ChildResult run = RunIn(folder, {"fromsw", "1251", c.input});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(Snapshot(folder), c.after);
    for (const auto& [name, content] : c.files) {
      if (name.find('/') != std::string::npos) {
        EXPECT_EQ(folder.Read(name), content);
      }
    }
  }
}

TEST(CommandLine, AnActionOrCodePageNotKnownExitsWith2AndTheUsage) {
  struct Case {
    Arguments arguments;
    std::string reason;
  };
  const Case cases[] = {
      {{"FROMSW", "866", "paper.tex"}, "unknown action 'FROMSW'"},
      {{"fromsw", "855", "paper.tex"}, "unknown code page '855'"},
      {{"tosw", "cp866", "paper.tex"}, "unknown code page 'cp866'"},
      {{"fromsw", "1251 ", "paper.tex"}, "unknown code page '1251 '"},
      {{"fromsw", "paper.tex"}, "unknown code page 'paper.tex'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempFolder folder;
    folder.Write("paper.tex", kSw);
    const auto before = Snapshot(folder);
    const ChildResult run = RunIn(folder, c.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.errors, "kirlat: " + c.reason + "\n" + kUsage);
    EXPECT_EQ(Snapshot(folder), before);
  }
}

TEST(CommandLine, EmptyArgumentsCountAsNothing) {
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
  for (const Arguments& arguments : {Arguments{}, Arguments{"", ""}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    TempFolder folder;
    folder.Write("paper.tex", kSw);
    const ChildResult run = RunIn(folder, arguments);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(run.errors,
              "kirlat: the window needs a graphical session; without one, convert from the command line:\n" + kUsage);
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", kSw}}));
  }
}

}  // namespace
}  // namespace kirlat::testing
