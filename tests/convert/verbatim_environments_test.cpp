/*
 * Checks which lines of a text count as verbatim when the text is followed in parts. Each table
 * row gives whole lines and one flag per line; a helper feeds every line in two pieces and
 * collects the flags, and the test repeats this for each place of the cut, so no answer may depend
 * on where a part ends. The follower keeps its state from line to line, and each line needs
 * StartLine before its parts and EndLine after them.
 */
#include "convert/passes/verbatim_environments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/shown_bytes.h"

namespace kirlat {
namespace {

using testing::Shown;

// Which lines of a text are verbatim, followed line by line, each line in parts cut at `cut`, and
// so at every place when called for each.
std::vector<bool> VerbatimLines(const std::vector<std::string>& lines, std::size_t cut) {
  VerbatimEnvironments environments;
  std::vector<bool> verbatim;
  for (const std::string& line : lines) {
    environments.StartLine();
    // A line shorter than the cut goes whole into the first part, and the second is empty.
    const std::size_t at = std::min(cut, line.size());
    environments.Follow(std::string_view(line).substr(0, at));
    environments.Follow(std::string_view(line).substr(at));
    environments.EndLine();
    // A line on which an environment begins, goes on or ends counts, so
    // "\begin{verbatim}x\end{verbatim}" gives true and the line after it false.
    verbatim.push_back(environments.LineHoldsVerbatim());
  }
  return verbatim;
}

TEST(VerbatimEnvironments, TellsTheLinesFromABeginToItsEnd) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<bool> verbatim;
  } cases[] = {
      {"verbatim", {"a", "\\begin{verbatim}", "b", "\\end{verbatim}", "c"}, {false, true, true, true, false}},
      {"verbatim*", {"x \\begin{verbatim*} y", "b", "z\\end{verbatim*}z", "c"}, {true, true, true, false}},
      {"comment", {"\\begin{comment}", "\\end{comment}", "c"}, {true, true, false}},
      {"blanks and tabs before the brace", {"\\begin \t {verbatim}", "b"}, {true, true}},
      {"no other environment", {"\\begin{verbatimx}", "\\begin{Verbatim}", "\\begin{itemize}", "b"},
       {false, false, false, false}},
      {"in a comment", {"% \\begin{verbatim}", "x %\\begin{comment}", "b"}, {false, false, false}},
      {"after an escaped \"%\"", {"50\\% \\begin{verbatim}", "b"}, {true, true}},
      {"after an escaped backslash", {"\\\\begin{verbatim}", "\\\\\\begin{verbatim}", "b"}, {false, true, true}},
      {"a longer name", {"\\beginning{verbatim}", "\\begins {verbatim}", "b"}, {false, false, false}},
      {"no brace", {"\\begin verbatim", "\\begin%{verbatim}", "b"}, {false, false, false}},
      {"ended on the line it began", {"\\begin{verbatim}x\\end{verbatim}", "b"}, {true, false}},
      {"begun again after its end", {"\\begin{comment}\\end{comment} \\begin{verbatim}", "b"}, {true, true}},
      {"only its own end ends it, escaped or in a comment alike",
       {"\\begin{verbatim}", "\\end{comment}", "%\\end{verbatim}", "b"}, {true, true, true, false}},
      {"an end with a blank is no end", {"\\begin{verbatim}", "\\end {verbatim}", "\\end{verbatim}"}, {true, true, true}},
      {"an end outside is nothing", {"\\end{verbatim}", "b"}, {false, false}},
  };
  for (const auto& c : cases) {
    std::size_t longest = 0;
    for (const std::string& line : c.lines) longest = std::max(longest, line.size());
    // Cut 0 leaves the first part empty, and the longest cut leaves the second part empty for
    // every line.
    for (std::size_t cut = 0; cut <= longest; ++cut) EXPECT_EQ(VerbatimLines(c.lines, cut), c.verbatim) << c.what << ", cut at " << cut;
  }
}

// A line of any length is followed in parts of one byte, an environment's names straddling them.
TEST(VerbatimEnvironments, FollowsALineByteByByte) {
  // The 1000 "%" lie inside the verbatim part, where they open no comment; if they did, the
  // "\begin {comment}" after them would go unseen and the text would not end inside an
  // environment.
  const std::string line = std::string(100000, 'x') + "\\begin{verbatim}" + std::string(1000, '%') + "\\end{verbatim}" +
                           " \\begin {comment}";
  VerbatimEnvironments environments;
  environments.StartLine();
  for (const char c : line) environments.Follow(std::string_view(&c, 1));
  environments.EndLine();
  EXPECT_TRUE(environments.LineHoldsVerbatim());
  EXPECT_TRUE(environments.Inside()) << Shown(line.substr(line.size() - 40));
}

}  // namespace
}  // namespace kirlat
