// Two conversions started together, on the same file or on two files of one folder: the files must
// end as if the two had run one after the other, or as if one had run and the other had failed and
// changed nothing (error 32, or, for a second fromsw, the refusal of a file converted already).
// Never a mix of the two.

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/robust/conversions.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

constexpr int kTrials = 100;

// Text that both directions change: escapes for fromsw (one at least), code page bytes for tosw.
std::string MixedDocument(std::size_t size, unsigned seed) {
  const std::string sw = SwDocument(size / 2, seed);
  const std::string tex = RussianTexDocument(size / 2, seed);
  return "\\UNICODE{0x410}" + sw + tex;
}

bool Refused(const ChildResult& run) {
  const auto says = [&](const char* text) { return run.errors.find(text) != std::string::npos; };
  return run.exitStatus == 1 && (says("I/O error 32.") || says("converted already"));
}


// Starts two conversions together, B at a small random offset after A so that the two meet at
// every stage of each other's run, and waits for both.
std::pair<ChildResult, ChildResult> RunTogether(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                                const TempFolder& folder, std::mt19937& random) {
  ChildOptions options;
  options.folder = folder.Path();
  ChildProcess first(a, options);
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
  ChildProcess second(b, options);
  return {first.Wait(), second.Wait()};
}

// A run either succeeded or was refused; anything else is a fault of its own.
bool Succeeded(const ChildResult& run) {
  EXPECT_TRUE(run.Succeeded() || Refused(run))
      << "exit " << run.exitStatus.value_or(-1) << ", signal " << run.signal << ": " << run.errors;
  return run.Succeeded();
}

struct Tally {
  int bothRan = 0;
  int oneRefused = 0;
};

struct ConversionPair {
  const char* name;
  const Conversion& (*a)();
  const Conversion& (*b)();
};

void PrintTo(const ConversionPair& pair, std::ostream* out) { *out << pair.name; }

class TwoAtOnce : public ::testing::TestWithParam<ConversionPair> {};

TEST_P(TwoAtOnce, OnTheSameFile) {
  const Conversion& a = GetParam().a();
  const Conversion& b = GetParam().b();
  std::mt19937 random(11);
  Tally tally;
  for (int trial = 0; trial < kTrials && !HasFailure(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string original = MixedDocument(std::size_t(16) << (trial % 4 * 2), trial);
    TempFolder folder;
    folder.Write("paper.tex", original);
    const auto [runA, runB] = RunTogether(a.On("paper.tex"), b.On("paper.tex"), folder, random);
    const bool ranA = Succeeded(runA);
    const bool ranB = Succeeded(runB);
    ASSERT_TRUE(ranA || ranB) << "both failed";
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "paper.~te"}));
    const std::string document = folder.Read("paper.tex");
    const std::string backup = folder.Read("paper.~te");
    if (ranA && ranB) {
      ++tally.bothRan;
      const std::string afterA = ConvertedAlone(a, original);
      const std::string afterB = ConvertedAlone(b, original);
      const bool aThenB = backup == afterA && document == ConvertedAlone(b, afterA);
      const bool bThenA = backup == afterB && document == ConvertedAlone(a, afterB);
      EXPECT_TRUE(aThenB || bThenA) << "the two runs mixed";
    } else {
      ++tally.oneRefused;
      EXPECT_EQ(backup, original);
      EXPECT_EQ(document, ConvertedAlone(ranA ? a : b, original));
    }
  }
  std::cout << "[ figures  ] same file, " << GetParam().name << ": " << kTrials << " pairs, " << tally.bothRan
            << " ran one after the other, " << tally.oneRefused << " had one refused with error 32\n";
}

TEST_P(TwoAtOnce, OnTwoFilesOfOneFolder) {
  const Conversion& a = GetParam().a();
  const Conversion& b = GetParam().b();
  std::mt19937 random(13);
  Tally tally;
  for (int trial = 0; trial < kTrials && !HasFailure(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::size_t size = std::size_t(16) << (trial % 4 * 2);
    const std::string first = MixedDocument(size, trial);
    const std::string second = MixedDocument(size, trial + 1000);
    TempFolder folder;
    folder.Write("first.tex", first);
    folder.Write("second.tex", second);
    const auto [runA, runB] = RunTogether(a.On("first.tex"), b.On("second.tex"), folder, random);
    const bool ranA = Succeeded(runA);
    const bool ranB = Succeeded(runB);
    ASSERT_TRUE(ranA || ranB) << "both failed";
    ++(ranA && ranB ? tally.bothRan : tally.oneRefused);
    std::vector<std::string> names = {"first.tex", "second.tex"};
    if (ranA) names.push_back("first.~te");
    if (ranB) names.push_back("second.~te");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.Names(), names);
    EXPECT_EQ(folder.Read("first.tex"), ranA ? ConvertedAlone(a, first) : first);
    EXPECT_EQ(folder.Read("second.tex"), ranB ? ConvertedAlone(b, second) : second);
    EXPECT_EQ(ranA ? folder.Read("first.~te") : first, first);
    EXPECT_EQ(ranB ? folder.Read("second.~te") : second, second);
  }
  std::cout << "[ figures  ] two files, " << GetParam().name << ": " << kTrials << " pairs, " << tally.bothRan
            << " both ran, " << tally.oneRefused << " had one refused with error 32\n";
}

INSTANTIATE_TEST_SUITE_P(Conversions, TwoAtOnce,
                         ::testing::Values(ConversionPair{"FromSwMergingTwice", FromSwMerging, FromSwMerging},
                                           ConversionPair{"FromSwPlainTwice", FromSwPlain, FromSwPlain},
                                           ConversionPair{"ToSwTwice", ToSw, ToSw},
                                           ConversionPair{"FromSwMergingAndToSw", FromSwMerging, ToSw},
                                           ConversionPair{"ToSwAndFromSwPlain", ToSw, FromSwPlain}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kirlat::testing
