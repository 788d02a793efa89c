/*
 * Checks how a command line becomes a decision: ArgumentsOf turns argv into a list of strings, and
 * ParseCommandLine turns such a list into a CommandLine, a variant holding a window to open, a
 * conversion, help, the version or a usage error. Two of the tests walk tables of ParseCase rows
 * and compare whole results, so a row fixes the exact wording of an error as well as its kind. The
 * parser looks at the disk when the first word is no action, so the later tests first create the
 * files they name, and one of them moves the working directory for its relative names.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using Arguments = std::vector<std::string>;

// Turns a parsed command line into words for the failure messages. std::visit needs a call
// operator for every alternative of CommandLine, so a new alternative needs an overload here
// before this compiles.
std::string Describe(const CommandLine& commandLine) {
  struct {
    std::string operator()(const OpenWindow& window) const {
      std::string text = "the window";
      // The brackets show where each name starts and ends, so that one name with a blank in it,
      // "[my paper.tex]", can't be mistaken for two.
      for (const auto& file : window.files) text += " [" + file + "]";
      return text;
    }
    std::string operator()(const ShowHelp&) const { return "help"; }
    std::string operator()(const ShowVersion&) const { return "version"; }
    std::string operator()(const UsageError& error) const { return "usage error: " + error.reason; }
    // Names the action, code page, merging and files in that order: Conversion{kFromSW, 1251,
    // {"a.tex"}, false} reads "fromsw 1251 plain [a.tex]". Anything but kFromSW is shown as tosw,
    // so a third action would need its own word here.
    std::string operator()(const Conversion& c) const {
      std::string text = c.action == Action::kFromSW ? "fromsw " : "tosw ";
      text += std::to_string(c.codePage) + (c.merge ? " merging" : " plain");
      for (const auto& file : c.files) text += " [" + file + "]";
      return text;
    }
  } describe;
  return std::visit(describe, commandLine);
}

TEST(CommandLine, EmptyItemsCountAsNothing) {
  // The program's own name at index 0 is left out of the result, and so are the empty items at 1,
  // 3 and 6. The blank inside "my paper.tex" must not split it.
  const char* argv[] = {"kirlat", "", "fromsw", "", "866", "my paper.tex", ""};
  // The 7 is the length of argv, written by hand: it has to change with the array. The cast gives
  // ArgumentsOf the char** that main receives, though the literals behind it may not be written
  // to.
  EXPECT_EQ(ArgumentsOf(7, const_cast<char**>(argv)), (Arguments{"fromsw", "866", "my paper.tex"}));
}

// One row of a table: the list as ArgumentsOf would give it, without the program's name, and the
// whole result expected. A row can write just OpenWindow{} or UsageError{...}, as the variant is
// built from any of its alternatives.
struct ParseCase {
  Arguments arguments;
  CommandLine expected;
};

TEST(CommandLine, WhatTheArgumentsAskFor) {
  using enum Action;
  // Options are settled before the other words are judged: "-h fromsw 855" gives help although 855
  // is no known code page. Among options the first decisive one wins, so "--frob --help" is an
  // error and "-V --help" the version. The files of a conversion aren't looked up, which is why
  // a.tex need not exist. A first word that is no action is looked up, so this table relies on a
  // working directory without a paper.tex.
  const ParseCase cases[] = {
      {{}, OpenWindow{}},
      {{"fromsw", "866", "paper.tex"}, Conversion{kFromSW, 866, {"paper.tex"}}},
      {{"fromsw", "1251", "/texts/my paper.tex"}, Conversion{kFromSW, 1251, {"/texts/my paper.tex"}}},
      {{"tosw", "1251", "a.tex", "b.tex", "a.tex"}, Conversion{kToSW, 1251, {"a.tex", "b.tex", "a.tex"}}},
      // Options may stand anywhere before "--", which ends them: after it, names that look like
      // options are files.
      {{"tosw", "866", "--", "-x.tex", "--help", "--"}, Conversion{kToSW, 866, {"-x.tex", "--help", "--"}}},
      {{"fromsw", "1251", "--", "-n.tex"}, Conversion{kFromSW, 1251, {"-n.tex"}}},
      {{"fromsw", "1251", "a.tex", "--", "--help"}, Conversion{kFromSW, 1251, {"a.tex", "--help"}}},
      {{"fromsw", "1251", "a.tex", "--", "-"}, UsageError{"'-' (standard input and output) must be the only file"}},
      {{"tosw", "866", "-x.tex"}, UsageError{"unknown option '-x.tex'"}},
      {{"fromsw", "1251", "a.tex", "b.tex", "--frob"}, UsageError{"unknown option '--frob'"}},
      {{"fromsw", "1251", "a.tex", "--help"}, ShowHelp{}},
      {{"fromsw", "1251", "--frob", "--help"}, UsageError{"unknown option '--frob'"}},
      // --no-merge before the action, after it or among the files; tosw takes and ignores it.
      {{"--no-merge", "fromsw", "1251", "a.tex"}, Conversion{kFromSW, 1251, {"a.tex"}, false}},
      {{"fromsw", "--no-merge", "1251", "a.tex"}, Conversion{kFromSW, 1251, {"a.tex"}, false}},
      {{"fromsw", "1251", "a.tex", "--no-merge", "b.tex"}, Conversion{kFromSW, 1251, {"a.tex", "b.tex"}, false}},
      {{"fromsw", "1251", "-", "--no-merge"}, Conversion{kFromSW, 1251, {"-"}, false}},
      {{"fromsw", "1251", "--", "--no-merge"}, Conversion{kFromSW, 1251, {"--no-merge"}}},
      {{"tosw", "1251", "--no-merge", "a.tex"}, Conversion{kToSW, 1251, {"a.tex"}}},
      {{"--no-merge"}, UsageError{"no action given"}},
      {{"fromsw", "866", "texts/"}, Conversion{kFromSW, 866, {"texts/"}}},
      {{"fromsw", "866", "C:\\texts\\"}, Conversion{kFromSW, 866, {"C:\\texts\\"}}},
      {{"fromsw", "1251", "-"}, Conversion{kFromSW, 1251, {"-"}}},
      {{"--", "fromsw", "1251", "a.tex"}, Conversion{kFromSW, 1251, {"a.tex"}}},
      // Options.
      {{"--help"}, ShowHelp{}},
      {{"-h"}, ShowHelp{}},
      {{"--version"}, ShowVersion{}},
      {{"-V"}, ShowVersion{}},
      {{"-V", "--help"}, ShowVersion{}},  // the first one counts
      {{"-h", "fromsw", "855"}, ShowHelp{}},
      {{"--", "-h"}, UsageError{"unknown action '-h'"}},
      {{"-x", "fromsw", "1251", "a.tex"}, UsageError{"unknown option '-x'"}},
      {{"--verbose", "--help"}, UsageError{"unknown option '--verbose'"}},
      {{"-hV"}, UsageError{"unknown option '-hV'"}},
      {{"-H"}, UsageError{"unknown option '-H'"}},
      {{"--"}, UsageError{"no action given"}},
      // The words, compared exactly.
      {{"FROMSW", "866", "paper.tex"}, UsageError{"unknown action 'FROMSW'"}},
      {{"convert", "866", "paper.tex"}, UsageError{"unknown action 'convert'"}},
      {{"paper.tex"}, UsageError{"unknown action 'paper.tex'"}},  // no such file here
      {{"-", "866", "paper.tex"}, UsageError{"unknown action '-'"}},
      {{"fromsw", "855", "paper.tex"}, UsageError{"unknown code page '855'"}},
      {{"fromsw", "0866", "paper.tex"}, UsageError{"unknown code page '0866'"}},
      {{"fromsw", "866 ", "paper.tex"}, UsageError{"unknown code page '866 '"}},
      {{"fromsw", "paper.tex"}, UsageError{"unknown code page 'paper.tex'"}},
      // A code page by its number, or by its names as iconv spells them in any letter case; no
      // other spelling.
      {{"fromsw", "cp866", "a.tex"}, Conversion{kFromSW, 866, {"a.tex"}}},
      {{"fromsw", "IBM866", "a.tex"}, Conversion{kFromSW, 866, {"a.tex"}}},
      {{"tosw", "CP866", "a.tex"}, Conversion{kToSW, 866, {"a.tex"}}},
      {{"fromsw", "cp1251", "a.tex"}, Conversion{kFromSW, 1251, {"a.tex"}}},
      {{"tosw", "Windows-1251", "a.tex"}, Conversion{kToSW, 1251, {"a.tex"}}},
      {{"fromsw", "windows1251", "a.tex"}, UsageError{"unknown code page 'windows1251'"}},
      {{"fromsw", "ibm-866", "a.tex"}, UsageError{"unknown code page 'ibm-866'"}},
      {{"fromsw", "cp855", "a.tex"}, UsageError{"unknown code page 'cp855'"}},
      {{"fromsw", "65001", "a.tex"}, Conversion{kFromSW, 65001, {"a.tex"}}},
      {{"tosw", "utf-8", "a.tex"}, Conversion{kToSW, 65001, {"a.tex"}}},
      {{"tosw", "UTF-8", "a.tex"}, Conversion{kToSW, 65001, {"a.tex"}}},
      {{"fromsw", "Utf8", "a.tex"}, Conversion{kFromSW, 65001, {"a.tex"}}},
      {{"fromsw", "065001", "a.tex"}, UsageError{"unknown code page '065001'"}},
      {{"fromsw", "utf_8", "a.tex"}, UsageError{"unknown code page 'utf_8'"}},
      {{"fromsw", "utf-16", "a.tex"}, UsageError{"unknown code page 'utf-16'"}},
      {{"fromsw", "utf-8 ", "a.tex"}, UsageError{"unknown code page 'utf-8 '"}},
      // Too few.
      {{"fromsw"}, UsageError{"no code page given"}},
      {{"tosw", "1251"}, UsageError{"no file given"}},
      // Standard input and output are one stream each: "-" stands alone.
      {{"fromsw", "1251", "-", "a.tex"}, UsageError{"'-' (standard input and output) must be the only file"}},
      {{"fromsw", "1251", "a.tex", "-"}, UsageError{"'-' (standard input and output) must be the only file"}},
      {{"tosw", "866", "-", "-"}, UsageError{"'-' (standard input and output) must be the only file"}},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every row that fails. The
  // text after it is built only on a failure, and it has to show the arguments because the rows
  // have no names.
  for (const auto& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed, c.expected) << ::testing::PrintToString(c.arguments) << " gave " << Describe(parsed)
                                  << ", not " << Describe(c.expected);
  }
}

}  // namespace
}  // namespace kirlat

namespace kirlat {
namespace {

// Files without an action open the window, offering them; anything else among them that names no
// file keeps the command line a usage error, so that a mistyped action never opens a window.
TEST(CommandLine, FilesWithoutAnActionOpenTheWindow) {
  // Declared before the table because the expected results hold only while these files are on
  // disk.
  const testing::TempFolder folder;
  // The file called fromsw is here to show that it doesn't count: the row with a bare "fromsw"
  // looks in the working directory, not in this folder, and so still expects an error.
  for (const char* name : {"a.tex", "b.tex", "c.txt", "fromsw", "-x.tex"}) folder.Write(name, "text");
  // A folder exists on disk but is no file, so the rows with it expect the same errors as those
  // with a missing name.
  ASSERT_TRUE(std::filesystem::create_directory(testing::PathOf(folder / "texts")));
  const std::string a = folder / "a.tex", b = folder / "b.tex", c = folder / "c.txt";
  const std::string missing = folder / "missing.tex", texts = folder / "texts";
  // The first name chooses the message. Alone, a missing name stands where an action would, so it
  // is an "unknown action"; after a.tex, which is a file, the list is already one for the window,
  // and the same name gives "no file named". In {a, missing, b} the missing name is reported
  // although b exists. Names given twice stay twice: the parser doesn't merge them.
  const ParseCase cases[] = {
      {{a}, OpenWindow{{a}}},
      {{a, b, c}, OpenWindow{{a, b, c}}},
      {{a, a}, OpenWindow{{a, a}}},
      {{"--", folder / "-x.tex"}, OpenWindow{{folder / "-x.tex"}}},
      {{missing}, UsageError{"unknown action '" + missing + "'"}},
      {{a, missing, b}, UsageError{"no file named '" + missing + "'"}},
      {{a, b, "fromsw"}, UsageError{"no file named 'fromsw'"}},
      {{a, "1251"}, UsageError{"no file named '1251'"}},
      {{texts}, UsageError{"unknown action '" + texts + "'"}},
      {{a, texts}, UsageError{"no file named '" + texts + "'"}},
      {{"-x", a}, UsageError{"unknown option '-x'"}},
  };
  for (const auto& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed, c.expected) << ::testing::PrintToString(c.arguments) << " gave " << Describe(parsed)
                                  << ", not " << Describe(c.expected);
  }
}

// An action comes first, even where a file has its name.
TEST(CommandLine, AnActionIsAnActionEvenWhereAFileHasItsName) {
  const testing::TempFolder folder;
  folder.Write("fromsw", "text");
  folder.Write("a.tex", "text");
  // The working directory belongs to the whole process, so it is kept here and put back below for
  // the tests that run after this one.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  // Here "fromsw" is both an action and an existing file; standing first, it is the action.
  const CommandLine parsed = ParseCommandLine({"fromsw", "1251", "a.tex"});
  // The first word, a.tex, is no action but a file, so the "fromsw" after it is looked up as a
  // file too, and is found.
  const CommandLine file = ParseCommandLine({"a.tex", "fromsw"});
  // Put back before the results are checked and before the folder goes: Windows doesn't remove a
  // directory that is a process's current one.
  std::filesystem::current_path(here);
  // The inner parentheses keep the commas between the braces from splitting the macro's arguments.
  EXPECT_EQ(parsed, (CommandLine{Conversion{Action::kFromSW, 1251, {"a.tex"}}})) << Describe(parsed);
  EXPECT_EQ(file, (CommandLine{OpenWindow{{"a.tex", "fromsw"}}})) << Describe(file);
}

}  // namespace
}  // namespace kirlat
