/*
 * Checks the complete lines that FailureLine and WarningLine make about one file: "kirlat: ", the
 * file's name, the message and a single line break at the end. Control bytes in a name or message
 * must come out escaped, or one report would spread over several lines.
 */
#include "app/file_lines.h"

#include <gtest/gtest.h>

#include <kirlat/convert.h>
#include <memory>

namespace kirlat {
namespace {

// The error is held by pointer to its base so that rows can mix exception types without slicing
// them; FailureLine gets the object with its real type.
struct LineCase {
  std::string file;
  std::shared_ptr<std::exception> error;
  std::string line;
};

TEST(FailureLine, ProgramFileMessageAndWhatANumberMeans) {
  const LineCase cases[] = {
      {"paper.tex", std::make_shared<IoError>(2), "kirlat: paper.tex: File not found.\n"},
      {"./texts/a b.tex", std::make_shared<IoError>(32),
       "kirlat: ./texts/a b.tex: I/O error 32. " + ErrorNumberWords(32) + "\n"},
      {"-", std::make_shared<IoError>(112), "kirlat: -: I/O error 112. " + ErrorNumberWords(112) + "\n"},
      {"paper.tex", std::make_shared<NumberFormatError>(3, "$4g0"),
       "kirlat: paper.tex: Line 3: '$4g0' is not a valid integer value.\n"},
      // A message's or a name's control bytes would break the line.
      {"two\nlines.tex", std::make_shared<NumberFormatError>(1, "$4\r\n"),
       "kirlat: two\\nlines.tex: Line 1: '$4\\r\\n' is not a valid integer value.\n"},
      {"paper.tex", std::make_shared<std::runtime_error>("Done."), "kirlat: paper.tex: Done.\n"},
  };
  // The expected line for error 32 is built from these same words, so empty ones would let that
  // row pass without any explanation in it.
  ASSERT_FALSE(ErrorNumberWords(32).empty());
  for (const auto& c : cases) EXPECT_EQ(FailureLine(c.file, *c.error), c.line);
}

TEST(WarningLine, TellsAConvertedFileFromAFailedOne) {
  // The tab comes out as \x09. A message ending in ")" gets no full stop, while the one below,
  // ending in a letter, does.
  EXPECT_EQ(WarningLine("a\tb.tex", "The folder could not be flushed (I/O error 5.)"),
            "kirlat: a\\x09b.tex: warning: The folder could not be flushed (I/O error 5.)\n");
  EXPECT_EQ(WarningLine("paper.tex", "a power failure now could undo it"),
            "kirlat: paper.tex: warning: a power failure now could undo it.\n");
}

}  // namespace
}  // namespace kirlat
