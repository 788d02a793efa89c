// "-" through real pipes on both sides, as cmd's "type a.tex | kirlat fromsw 1251 - > b.tex" or
// PowerShell pipe it: the bytes are the Linux build's, with no CR LF made of LF and none lost.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/documents.h"
#include "tests/windows_e2e/two_builds.h"

namespace kirlat::testing {
namespace {

void ExpectSameAsLinux(const Arguments& arguments, const std::string& input, int exitStatus) {
  SCOPED_TRACE(::testing::PrintToString(arguments));
  const Outcome linux = RunThroughPipes(Build::kLinux, arguments, input);
  EXPECT_EQ(linux.exitStatus, exitStatus) << ::testing::PrintToString(linux);
  EXPECT_EQ(RunThroughPipes(Build::kWindows, arguments, input), linux);
}

// Lone LFs and CRs among the CR LFs, which a stream in text mode would change.
std::string WithEveryLineEnd(std::string text) { return text + "\\UNICODE{0x416}\n\\UNICODE{0x417}\r\\UNICODE{0x418}\r\n"; }

TEST(Filter, StandardInputToStandardOutputByteForByte) {
  const std::string sw = WithEveryLineEnd(SwDocument(std::size_t{2} << 20, 5));
  const std::string tex = WithEveryLineEnd(RussianTexDocument(std::size_t{2} << 20, 6));
  ExpectSameAsLinux({"fromsw", "1251", "-"}, sw, 0);
  ExpectSameAsLinux({"fromsw", "65001", "--no-merge", "-"}, sw, 0);
  ExpectSameAsLinux({"fromsw", "866", "-"}, "", 0);
  ExpectSameAsLinux({"tosw", "1251", "-"}, tex, 0);
}

// What was converted before the failure is on standard output, and the message names "-".
TEST(Filter, AFailureInTheMiddleLeavesTheTextConvertedBeforeIt) {
  const std::string sw = SwDocument(std::size_t{1} << 20, 8);
  ExpectSameAsLinux({"fromsw", "1251", "-"}, sw + "\r\n\\UNICODE{0x4g0} and after\r\n" + sw, 1);
  ExpectSameAsLinux({"fromsw", "65001", "--no-merge", "-"}, sw + "\\UNICODE{0xDFFF}" + sw, 1);
  const std::string tex = RussianTexDocument(std::size_t{1} << 20, 9);
  ExpectSameAsLinux({"tosw", "65001", "-"}, "\xD0\x94\r\n" + tex, 1);
}

// A reader that has gone is a failed write, error 109 as on Linux, never a crash.
TEST(Filter, AnOutputWhoseReaderHasGoneFailsTheFilter) {
  ChildOptions options;
  options.input = RussianTexDocument(std::size_t{1} << 20, 3);
  options.outputReaderGone = true;
  const Outcome linux = RunOn(Build::kLinux, {}, {"tosw", "1251", "-"}, options);
  ASSERT_EQ(linux.exitStatus, 1);
  EXPECT_EQ(RunOn(Build::kWindows, {}, {"tosw", "1251", "-"}, options), linux);
}

// Standard input and output that are one file are refused before anything is written. (A run
// without one of them is tried from the Windows side, in tests/shell/windows: under Wine, the
// loader gives a closed descriptor's number to a file of its own before the program starts.)
TEST(Filter, StandardInputAndOutputThatAreOneFileAreRefused) {
  const std::string tex = "\xC4\xE0 one \r\ntwo\r\n";
  Outcome outcomes[2];
  for (const Build build : {Build::kLinux, Build::kWindows}) {
    const TempFolder folder;
    folder.Write("a.tex", tex);
    ChildOptions options;
    options.folder = folder.Path();
    options.inputAndOutput = folder / "a.tex";
    const ChildResult run = RunChild(CommandOf(build, {"tosw", "1251", "-"}), options);
    outcomes[build == Build::kLinux ? 0 : 1] = {run.exitStatus, run.signal, run.output, run.errors, Snapshot(folder)};
  }
  EXPECT_EQ(outcomes[0].exitStatus, 1);
  EXPECT_EQ(outcomes[1], outcomes[0]);
}

}  // namespace
}  // namespace kirlat::testing
