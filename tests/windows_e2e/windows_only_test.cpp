// What kirlat.exe does that build/kirlat leaves to others or does not do: the wildcards that cmd
// and PowerShell pass on as typed, one file named in two letter cases, the window that this build
// lacks, a console's UTF-16, a full output, and being a console program at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "tests/windows_e2e/two_builds.h"

namespace kirlat::testing {
namespace {

const std::string kSw = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo\r\n";
const std::string kUsage =
    "Usage: kirlat [OPTION]... fromsw|tosw 866|1251|65001 FILE...\n"
    "Try 'kirlat --help' for more information.\n";

// The Windows program expands the wildcards itself; the Linux one is given what a shell would
// give it, in the order the Windows program takes the names: any letter case first.
TEST(WindowsOnly, WildcardsAreExpandedAsAShellWould) {
  const Files files = {{"b.tex", kSw},        {"A.tex", kSw},       {"Статья.tex", kSw}, {"notes.txt", "notes"},
                       {"paper.texx", kSw},  {"texts/1.tex", kSw}, {"texts/2.tex", kSw}, {"texts/2.txt", kSw}};
  struct Case {
    Arguments windows, linux;
    int exitStatus;
  };
  const Case cases[] = {
      {{"fromsw", "1251", "*.tex"}, {"fromsw", "1251", "A.tex", "b.tex", "Статья.tex"}, 0},
      {{"fromsw", "866", "--", "texts/?.tex"}, {"fromsw", "866", "--", "texts/1.tex", "texts/2.tex"}, 0},
      {{"fromsw", "1251", "texts\\*.t?t", "b.tex"}, {"fromsw", "1251", "texts/2.txt", "b.tex"}, 0},
      {{"fromsw", "1251", "*.doc", "b.tex"}, {"fromsw", "1251", "*.doc", "b.tex"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.windows));
    const Outcome linux = RunOn(Build::kLinux, files, c.linux);
    EXPECT_EQ(linux.exitStatus, c.exitStatus) << ::testing::PrintToString(linux);
    EXPECT_EQ(RunOn(Build::kWindows, files, c.windows), linux);
  }
}

// Windows names one file in any letter case: a file named so twice is converted once, or its
// backup would end holding the once-converted text.
TEST(WindowsOnly, AFileNamedTwiceInAnyLetterCaseIsConvertedOnce) {
  const Files files = {{"Статья.tex", kSw}};
  const Outcome linux = RunOn(Build::kLinux, files, {"fromsw", "1251", "Статья.tex"});
  ASSERT_EQ(linux.exitStatus, 0);
  EXPECT_EQ(RunOn(Build::kWindows, files, {"fromsw", "1251", "Статья.tex", "СТАТЬЯ.TEX", ".\\статья.tex"}), linux);
}

TEST(WindowsOnly, TheWindowIsNotInThisBuild) {
  for (const Arguments& arguments : {Arguments{}, Arguments{"", ""}, Arguments{"paper.tex"}, Arguments{"*.tex"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Outcome run = RunOn(Build::kWindows, {{"paper.tex", kSw}}, arguments);
    EXPECT_EQ(run, (Outcome{3, 0, "", "kirlat: the window is not in this build; convert from the command line:\n" + kUsage,
                            {{"paper.tex", kSw}}}));
  }
}

// On a console the program writes UTF-16, which Wine's console shows on its terminal in UTF-8: a
// Cyrillic name in a message is shown as itself, not as the bytes of a code page.
TEST(WindowsOnly, OnAConsoleCyrillicNamesShowAsThemselves) {
  const TempFolder folder;
  std::string command;
  for (const std::string& word : CommandOf(Build::kWindows, {"tosw", "1251", "нет файла.tex", "изsw"}))
    command += "'" + word + "' ";
  ChildOptions options;
  options.folder = folder.Path();
  const ChildResult run = RunChild({"/usr/bin/script", "-qec", command, "/dev/null"}, options);
  EXPECT_EQ(run.exitStatus, 1);
  // The terminal's lines, without Wine's escapes that hide and show the cursor.
  const std::string shown = std::regex_replace(run.output, std::regex("\x1b\\[[0-9;?]*[A-Za-z]|\r"), "");
  EXPECT_NE(shown.find("kirlat: нет файла.tex: File not found.\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("kirlat: изsw: File not found.\n"), std::string::npos) << shown;
}

TEST(WindowsOnly, HelpOrVersionIntoAFullOutputFails) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ChildOptions full;
    full.outputPath = "/dev/full";
    const Outcome run = RunOn(Build::kWindows, {}, {option}, full);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.errors.starts_with("kirlat: write error: ")) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  }
}

// A console program, which cmd waits for and whose streams it gives: a program of the Windows
// subsystem would open no console, and cmd would not wait for it.
TEST(WindowsOnly, KirlatExeIsAConsoleProgram) {
  const std::string image = ReadFile(std::getenv("KIRLAT_WINDOWS_PROGRAM"));
  const auto number = [&](std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(image.at(offset + i));
    return value;
  };
  const std::size_t header = number(0x3C, 4);
  ASSERT_EQ(image.substr(header, 4), std::string("PE\0\0", 4));
  const std::size_t optionalHeader = header + 4 + 20;
  EXPECT_EQ(number(optionalHeader, 2), 0x20Bu) << "PE32+, a program for x64";
  EXPECT_EQ(number(optionalHeader + 68, 2), 3u) << "IMAGE_SUBSYSTEM_WINDOWS_CUI";
}

}  // namespace
}  // namespace kirlat::testing
