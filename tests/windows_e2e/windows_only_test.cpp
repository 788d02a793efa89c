// What kirlat.com does that build/kirlat leaves to others or does not do: the wildcards that cmd
// and PowerShell pass on as typed, one file named in two letter cases, a console's UTF-16, a full
// output, being a console program beside kirlat.exe, which is none, and converting without the
// window library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

// A conversion is the command line's alone: kirlat.com or kirlat.exe copied to a folder without the
// window library and Qt converts as it does beside them. Asked for the window there, it says which
// library it missed and exits with status 3, touching nothing.
TEST(WindowsOnly, WithoutTheWindowLibraryAConversionWorksAndTheWindowIsRefused) {
  const std::filesystem::path built = std::filesystem::path(std::getenv("KIRLAT_WINDOWS_PROGRAM")).parent_path();
  const Files paper = {{"paper.tex", kSw}};
  const Outcome linux = RunOn(Build::kLinux, paper, {"fromsw", "1251", "paper.tex"});
  ASSERT_EQ(linux.exitStatus, 0);
  for (const char* name : {"kirlat.com", "kirlat.exe"}) {
    SCOPED_TRACE(name);
    const TempFolder alone;
    std::filesystem::copy_file(built / name, PathOf(alone / name));
    const auto run = [&](const Arguments& arguments) {
      const TempFolder folder;
      Make(folder, paper);
      ChildOptions options;
      options.folder = folder.Path();
      Arguments command = {KIRLAT_WINE_RUN, alone / name};
      command.insert(command.end(), arguments.begin(), arguments.end());
      const ChildResult ended = RunChild(command, options);
      return Outcome{ended.exitStatus, ended.signal, ended.output, ended.errors, Snapshot(folder)};
    };
    EXPECT_EQ(run({"fromsw", "1251", "paper.tex"}), linux);
    const Outcome window = run({});
    EXPECT_EQ(window.exitStatus, 3);
    const std::string library = "Z:" + std::regex_replace(alone / "kirlat-window.dll", std::regex("/"), "\\");
    EXPECT_TRUE(window.errors.starts_with("kirlat: cannot load the window library: " + library + ": ")) << window.errors;
    EXPECT_TRUE(window.errors.ends_with("\n" + kUsage)) << window.errors;
    EXPECT_EQ(std::count(window.errors.begin(), window.errors.end(), '\n'), 3) << window.errors;
    EXPECT_EQ(window.files, paper);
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

// kirlat.com is a console program, which cmd waits for and whose streams it gives; kirlat.exe, beside
// it, is a program of the Windows subsystem, which Explorer starts without a console window.
TEST(WindowsOnly, KirlatComIsAConsoleProgramAndKirlatExeAWindowsOne) {
  const std::filesystem::path built = std::filesystem::path(std::getenv("KIRLAT_WINDOWS_PROGRAM")).parent_path();
  const struct {
    const char* name;
    std::uint32_t subsystem;
  } programs[] = {{"kirlat.com", 3}, {"kirlat.exe", 2}};  // IMAGE_SUBSYSTEM_WINDOWS_CUI and _GUI
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string image = ReadFile(Utf8Of(built / program.name));
    const auto number = [&](std::size_t offset, std::size_t size) {
      std::uint32_t value = 0;
      for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(image.at(offset + i));
      return value;
    };
    const std::size_t header = number(0x3C, 4);
    ASSERT_EQ(image.substr(header, 4), std::string("PE\0\0", 4));
    const std::size_t optionalHeader = header + 4 + 20;
    EXPECT_EQ(number(optionalHeader, 2), 0x20Bu) << "PE32+, a program for x64";
    EXPECT_EQ(number(optionalHeader + 68, 2), program.subsystem);
  }
}

}  // namespace
}  // namespace kirlat::testing
