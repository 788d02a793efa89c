// The block-wise ways of copying plain text must copy what the byte-at-a-time way copies, stop at
// the same backslash and see the same bytes above 0x7F, wherever in a block those stand.

#include "convert/passes/plain_run_copying.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/passes/code_pages.h"
#include "convert/passes/escape_decoding.h"
#include "tests/convert/pass_runner.h"
#include "tests/support/documents.h"

namespace kirlat {
namespace {

struct Copied {
  std::string bytes;
  bool high;
  bool operator==(const Copied&) const = default;
};

Copied CopyWith(bool portable, const std::string& text) {
  UsePortablePlainRunCopying(portable);
  std::string out(text.size(), '\0');
  unsigned char seen = 0;
  const std::size_t count = CopyUpToBackslash(text.data(), text.data() + text.size(), out.data(), seen);
  UsePortablePlainRunCopying(false);
  return {out.substr(0, count), (seen & 0x80) != 0};
}

// Texts of every length up to three blocks of 32 with a backslash, a byte above 0x7F, both or
// neither at each place: before and after block ends, and the high byte before or after the stop.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (std::size_t size = 0; size <= 96; ++size) {
    texts.push_back(std::string(size, 'a'));
    for (std::size_t at = 0; at < size; ++at) {
      std::string backslash(size, 'a');
      backslash[at] = '\\';
      texts.push_back(backslash);
      std::string high(size, 'a');
      high[at] = '\xE0';
      texts.push_back(high);
      for (std::size_t other = 0; other < size; other += 7) {
        std::string both = backslash;
        if (other != at) both[other] = '\xC1';
        texts.push_back(both);
      }
    }
  }
  return texts;
}

TEST(PlainRunCopying, BlockWiseAsByteAtATime) {
  for (const std::string& text : Texts()) {
    SCOPED_TRACE(testing::Shown(text));
    EXPECT_EQ(CopyWith(false, text), CopyWith(true, text));
  }
}

// The decoding pass both ways, on a document with runs of every kind between its escapes.
TEST(PlainRunCopying, DecodingGivesTheSameTextBothWays) {
  const std::string document = testing::SwDocument(1 << 20, 3) + "plain text \xE9 after the last escape";
  const auto decoded = [&](bool portable) {
    UsePortablePlainRunCopying(portable);
    DecodingSummary summary;
    std::string text = testing::RunPass(
        [&](TextInput& in, TextOutput& out) { summary = DecodeEscapes(in, out, CodePage::ForNumber(1251)); }, document);
    UsePortablePlainRunCopying(false);
    return std::pair(text, std::pair(summary.escapes, summary.plainHighBytes));
  };
  EXPECT_TRUE(decoded(true) == decoded(false));
}

}  // namespace
}  // namespace kirlat
