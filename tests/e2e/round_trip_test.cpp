// A realistic SW document (data/paper.sw.tex, as Scientific Word saves it: a preamble, Cyrillic
// text as escapes in lines of about 75 characters broken at blanks and inside words with "%",
// math, comments, «quotes», em dashes and №) through the program to Russian TeX and back.
//
// What must be equal, and why:
//  - Each conversion keeps the file's previous bytes exactly as its backup.
//  - The Russian TeX text R that fromsw makes is a fixed point: tosw gives an SW text S, and fromsw
//    of S gives R again, byte for byte. The encoder and the decoder are inverses on any text
//    without 0x1A or "\UNICODE" (R has neither, every escape decoded), and R is already merged:
//    none of its lines ends in a soft break that could be joined with the next within 77 bytes, so
//    the merge pass writes it unchanged. tosw of R again then gives S again.
//  - S is not the original document, since the merge moved line breaks; but the two mean the same
//    TeX: with their soft breaks joined (a line ending in a blank outside a comment, or in a "%"
//    that starts its comment, with the next non-empty line) they are the same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The "%" that starts the line's comment, if one does: one after an even run of backslashes.
std::size_t CommentSign(const std::string& line) {
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && backslashes % 2 == 0) return i;
    backslashes = line[i] == '\\' ? backslashes + 1 : 0;
  }
  return std::string::npos;
}

bool EndsInSoftBreak(const std::string& line) {
  if (line.empty()) return false;
  if (line.back() == ' ') return CommentSign(line) == std::string::npos;
  return line.back() == '%' && CommentSign(line) == line.size() - 1;
}

// The logical lines of a TeX text: each line ending in a soft break joined with the next, the
// "%" dropped and the blank kept.
std::vector<std::string> LogicalLines(const std::string& text) {
  std::vector<std::string> logical;
  for (const auto& line : LinesOf(text)) {
    if (!logical.empty() && !line.empty() && EndsInSoftBreak(logical.back())) {
      if (logical.back().back() == '%') logical.back().pop_back();
      logical.back() += line;
    } else {
      logical.push_back(line);
    }
  }
  return logical;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

class Document {
 public:
  explicit Document(std::string codePage) : codePage_(std::move(codePage)) {
    folder_.Write("paper.tex", ReadFile(KIRLAT_TEST_DATA "/paper.sw.tex"));
  }

  // Runs the program on the document and returns its new content, checking the backup and what
  // the program told.
  std::string Convert(const std::string& action, const std::string& told = "") {
    const std::string before = folder_.Read("paper.tex");
    ChildOptions options;
    options.folder = folder_.Path();
    const ChildResult run = RunChild({KIRLAT_PROGRAM, action, codePage_, "paper.tex"}, options);
    EXPECT_EQ(run.exitStatus, 0) << action;
    EXPECT_EQ(run.errors, told) << action;
    EXPECT_TRUE(folder_.Read("paper.~te") == before) << action << ": the backup is not the previous content";
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"paper.tex", "paper.~te"})) << action;
    return folder_.Read("paper.tex");
  }

 private:
  std::string codePage_;
  TempFolder folder_;
};

struct Converted {
  std::string tex;  // what the first fromsw makes
  std::string sw;   // what tosw makes of that
};

// Converts to Russian TeX, checks that the result is fully merged, then back and forth again. The
// first conversion tells what it lost; after it there is nothing to lose.
Converted ConvertThereAndBack(Document& document, const std::string& original, const std::string& told = "") {
  const std::string tex = document.Convert("fromsw", told);
  EXPECT_EQ(tex.find("\\UNICODE"), std::string::npos);
  const auto lines = LinesOf(tex);
  EXPECT_LT(lines.size(), LinesOf(original).size() / 2) << "short lines are not merged";
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_FALSE(EndsInSoftBreak(lines[i]) && !lines[i + 1].empty() && lines[i].size() + lines[i + 1].size() <= 77)
        << "line " << i + 1 << " could still be joined with the next";

  const std::string sw = document.Convert("tosw");
  EXPECT_TRUE(document.Convert("fromsw") == tex) << "fromsw of tosw of the Russian TeX text is not that text";
  EXPECT_TRUE(document.Convert("tosw") == sw) << "tosw of the same Russian TeX text gives another SW text";
  return {tex, sw};
}

TEST(RoundTrip, ARealisticDocumentToRussianTexAndBack) {
  const std::string original = ReadFile(KIRLAT_TEST_DATA "/paper.sw.tex");
  Document document("1251");
  const auto [tex, sw] = ConvertThereAndBack(document, original);
  EXPECT_EQ(LogicalLines(sw), LogicalLines(original));

  // «основной задачей», the em dash in "Эйлера—Фурье", "№~5" and "50\%", in code page 1251.
  EXPECT_NE(tex.find("\xAB\xEE\xF1\xED\xEE\xE2\xED\xEE\xE9 \xE7\xE0\xE4\xE0\xF7\xE5\xE9\xBB"), std::string::npos);
  EXPECT_NE(tex.find("\xDD\xE9\xEB\xE5\xF0\xE0\x97\xD4\xF3\xF0\xFC\xE5"), std::string::npos);
  EXPECT_NE(tex.find("\xB9~5"), std::string::npos);
  EXPECT_NE(tex.find("50\\% "), std::string::npos);
  // The comment that ends in a blank keeps the section after it out of the comment.
  EXPECT_NE(tex.find("\xF1\xF1\xFB\xEB\xEA\xE8 \r\n\\section{"), std::string::npos);
}

// Code page 866 has no «, » or em dash: they come back as "?", and everything else as it was.
TEST(RoundTrip, ThroughCodePage866TheCharactersItLacksBecomeQuestionMarks) {
  const std::string original = ReadFile(KIRLAT_TEST_DATA "/paper.sw.tex");
  Document document("866");
  const auto [tex, sw] = ConvertThereAndBack(
      document, original,
      "kirlat: paper.tex: warning: 7 characters have no place in code page 866 and became \"?\"; the first, "
      "U+2014, is on line 40.\n");
  std::string expected = original;
  for (const char* lacking : {"\\UNICODE{0xAB}", "\\UNICODE{0xBB}", "\\UNICODE{0x2014}"})
    expected = Replaced(expected, lacking, "?");
  EXPECT_NE(expected, original);
  EXPECT_EQ(LogicalLines(sw), LogicalLines(expected));
  EXPECT_NE(tex.find("\xFC~5"), std::string::npos) << "№ is in code page 866";
}

}  // namespace
}  // namespace kirlat::testing
