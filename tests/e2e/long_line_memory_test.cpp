// build/kirlat on documents of one line of 100 MB: fromsw merges them in no more memory than a short
// document takes, since the merge holds no more of a line than could still be joined or moved.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/documents.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

constexpr std::size_t kLineSize = 100 << 20;

// `piece` over and over to at least kLineSize bytes, then `ending`; returns how many pieces.
std::size_t WriteLongLine(const std::string& path, const std::string& piece, const std::string& ending) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  while (block.size() < (1 << 20)) block += piece;
  std::size_t written = 0;
  for (; written < kLineSize; written += block.size()) out.write(block.data(), block.size());
  out << ending;
  EXPECT_TRUE(out.good());
  return written / piece.size();
}

// Whether the file holds `piece` `times` over and then `ending`, read a piece at a time.
bool HoldsLongLine(const std::string& path, const std::string& piece, std::size_t times, const std::string& ending) {
  std::ifstream in(path, std::ios::binary);
  std::string read(piece.size(), '\0');
  for (std::size_t i = 0; i < times; ++i)
    if (!in.read(read.data(), read.size()) || read != piece) return false;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == ending;
}

TEST(LongLineMemory, AHundredMegabyteLineIsMergedInAFewMegabytes) {
  const std::string words = "\\UNICODE{0x430}\\UNICODE{0x431} x ";
  const struct {
    const char* what;
    std::string piece, ending;      // of the SW document
    std::string merged, mergedEnd;  // what each piece and the ending become
  } cases[] = {
      {"escapes, blanks and letters", words, "", "\xE0\xE1 x ", "\r\n"},
      {"no blank, and a \"%\" before a second line", "\\UNICODE{0x430}x", "%\r\nnext line\r\n", "\xE0x",
       "%\r\nnext line\r\n"},
      {"a word broken at its end", words, "frag%\r\n  ment\r\n", "\xE0\xE1 x ", "\r\nfragment\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::size_t pieces = WriteLongLine(folder / "line.tex", c.piece, c.ending);
    ChildOptions options;
    options.folder = folder.Path();
    const ChildResult run = RunChild({KIRLAT_PROGRAM, "fromsw", "1251", "line.tex"}, options);
    ASSERT_TRUE(run.Succeeded()) << run.errors;
    if (!kSanitized) {
      EXPECT_LT(run.maxResidentKiB, 4 << 10);
    }
    EXPECT_TRUE(HoldsLongLine(folder / "line.tex", c.merged, pieces, c.mergedEnd));
  }
}

}  // namespace
}  // namespace kirlat::testing
