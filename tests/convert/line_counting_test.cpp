#include "convert/text/line_counting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/convert/pass_runner.h"

namespace kirlat {
namespace {

// Line ends one by one, as the rule says them.
std::size_t NaiveLineEnds(const std::string& text) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    ends += text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
  return ends;
}

// Texts thick with CR and LF, passed in pieces cut anywhere (a CR LF pair too), small and larger
// than the counter's blocks: the count is the one of the whole text.
TEST(LineCounter, CountsAsTheWholeTextWhereverItIsCut) {
  std::mt19937 random(2026);
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  constexpr char kBytes[] = {'\r', '\n', 'a', '\\', '\x8D', '\x8A'};
  for (int round = 0; round < 500; ++round) {
    std::string text;
    for (std::size_t size = below(1500); text.size() < size;) text += kBytes[below(sizeof kBytes)];
    LineCounter lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t piece = std::min(text.size() - at, below(4) == 0 ? below(3) : below(400));
      lines.Pass(std::string_view(text).substr(at, piece));
      at += piece;
    }
    ASSERT_EQ(lines.CurrentLine(), NaiveLineEnds(text) + 1) << testing::Shown(text);
  }
}

}  // namespace
}  // namespace kirlat
