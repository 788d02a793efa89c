// Every system call of a conversion made to fail in turn, in the manner of a fault-injection sweep:
// a conversion is run once to count its calls, then once for each of them with that one call
// failing (EIO; ENOSPC for writes and flushes; EINTR for reads and writes, which must be made again
// and so succeed). Whatever fails, the conversion either succeeds with the right bytes or reports
// a message with the document's previous content under its name: never a part of a result there,
// no stray file, and the next conversion works.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "frame_checks.h"
#include "tests/support/documents.h"
#include "system_call_script.h"
#include "system_errors.h"

namespace kirlat {
namespace {

using testing::Form;
using testing::TempFolder;

// Fails the call with the given number (counted from 0, over all kinds and paths, and over both
// threads of a conversion that decodes beside its merge) with an error that suits its kind, and
// counts the calls it sees.
class NthCallFails : public SystemCallObserver {
 public:
  NthCallFails(std::size_t failing, bool interrupt) : failing_(failing), interrupt_(interrupt) {
    SetSystemCallObserver(this);
  }
  ~NthCallFails() override { SetSystemCallObserver(nullptr); }

  int BeforeCall(SystemCall call, const std::string&) override {
    if (seen_++ != failing_) return 0;
    failedCall_ = call;
    if (interrupt_) return call == SystemCall::kRead || call == SystemCall::kWrite ? kInterrupted : 0;
    return call == SystemCall::kWrite || call == SystemCall::kSync ? testing::system_error::kDiskFull
                                                                    : testing::system_error::kIo;
  }
  std::size_t Seen() const { return seen_; }
  SystemCall FailedCall() const { return failedCall_; }

 private:
  std::size_t failing_;
  bool interrupt_;
  std::atomic<std::size_t> seen_ = 0;
  SystemCall failedCall_ = SystemCall::kOpen;
};

constexpr std::size_t kNoCall = static_cast<std::size_t>(-1);

const std::string kOldBackup = "an earlier backup\r\n";

std::string Converted(Form form, const std::string& input) {
  TempFolder folder;
  folder.Write("paper.tex", input);
  testing::Convert(form, folder / "paper.tex");
  return folder.Read("paper.tex");
}

bool IsPrefix(const std::string& part, const std::string& whole) { return whole.compare(0, part.size(), part) == 0; }

// What the first pass makes of the input: the result itself where there is no second pass.
std::string FirstPass(Form form, const std::string& input, const std::string& result) {
  switch (form) {
    case Form::kFromSWMerge: return Converted(Form::kFromSWPlain, input);
    case Form::kFromSWMergeUtf8: {
      TempFolder folder;
      folder.Write("paper.tex", input);
      ConvertFromSW(kUtf8CodePage, false, folder / "paper.tex");
      return folder.Read("paper.tex");
    }
    default: return result;
  }
}

void Sweep(Form form, const std::string& input) {
  const std::string result = Converted(form, input);
  // The working file, kept after some failures, holds a part of the first pass.
  const std::string firstPass = FirstPass(form, input, result);
  std::size_t calls;
  {
    TempFolder folder;
    folder.Write("paper.tex", input);
    NthCallFails counting(kNoCall, false);
    testing::Convert(form, folder / "paper.tex");
    calls = counting.Seen();
  }
  ASSERT_GT(calls, 10u);
  int failures = 0;
  for (const bool interrupt : {false, true}) {
    for (std::size_t i = 0; i < calls && !::testing::Test::HasFailure(); ++i) {
      TempFolder folder;
      folder.Write("paper.tex", input);
      folder.Write("paper.~te", kOldBackup);
      std::string message;
      SystemCall failed;
      {
        NthCallFails script(i, interrupt);
        message = testing::ConversionMessage(form, folder / "paper.tex");
        failed = script.FailedCall();
      }
      SCOPED_TRACE(std::string(interrupt ? "interrupted " : "failing ") + "call " + std::to_string(i) + " of " +
                   std::to_string(calls) + ": " + SystemCallName(failed) + (message.empty() ? "" : ", " + message));
      const auto names = folder.Names();
      for (const auto& name : names)
        EXPECT_TRUE(name == "paper.tex" || name == "paper.~te" || name == "tmp.tex") << "a file appeared: " << name;
      if (interrupt) {
        EXPECT_EQ(message, "") << "an interrupted call is made again";
      }
      if (message.empty()) {
        EXPECT_TRUE(folder.Read("paper.tex") == result);
        EXPECT_TRUE(folder.Read("paper.~te") == input);
        EXPECT_FALSE(folder.Exists("tmp.tex"));
      } else {
        ++failures;
        EXPECT_TRUE(folder.Read("paper.tex") == input) << "the document is not as it was";
        // The old backup, or, after a failure once the document's file had the backup's name too,
        // the document's content again.
        if (folder.Exists("paper.~te")) {
          const std::string backup = folder.Read("paper.~te");
          EXPECT_TRUE(backup == kOldBackup || backup == input);
        }
        if (folder.Exists("tmp.tex")) {
          EXPECT_TRUE(IsPrefix(folder.Read("tmp.tex"), firstPass));
        }
      }
      testing::ExpectNothingHeldIn(folder, names);
      if (!message.empty()) {  // nothing of the failed run stands in the way of the next one
        EXPECT_EQ(testing::ConversionMessage(form, folder / "paper.tex"), "");
        EXPECT_TRUE(folder.Read("paper.tex") == result);
      }
    }
  }
  EXPECT_GT(failures, 0);
  std::cout << "[ figures  ] " << testing::FormName(form) << ", " << input.size() << " bytes: " << calls
            << " calls, each failed and interrupted in turn; " << failures << " failures reported\n";
}

struct SweepCase {
  const char* name;
  Form form;
  bool sw;
  std::size_t size;
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

class EveryCallFails : public ::testing::TestWithParam<SweepCase> {};

// A Russian TeX text, in UTF-8 for the forms that read UTF-8.
std::string TexInput(Form form, std::size_t size) {
  const std::string text = testing::RussianTexDocument(size, 1);
  if (form != Form::kToSWUtf8) return text;
  TempFolder folder;  // the text through SW and back into UTF-8
  folder.Write("paper.tex", text);
  ConvertToSW(1251, folder / "paper.tex");
  ConvertFromSW(kUtf8CodePage, false, folder / "paper.tex");
  return folder.Read("paper.tex");
}

TEST_P(EveryCallFails, AndNothingIsLost) {
  const SweepCase& c = GetParam();
  Sweep(c.form, c.sw ? testing::SwDocument(c.size, 1) : TexInput(c.form, c.size));
}

INSTANTIATE_TEST_SUITE_P(Conversions, EveryCallFails,
                         ::testing::Values(SweepCase{"FromSwPlainSmall", Form::kFromSWPlain, true, 100},
                                           SweepCase{"FromSwPlainLarge", Form::kFromSWPlain, true, 200 << 10},
                                           SweepCase{"FromSwMergingSmall", Form::kFromSWMerge, true, 100},
                                           SweepCase{"FromSwMergingLarge", Form::kFromSWMerge, true, 200 << 10},
                                           // Long enough for the decoding to go on beside the merge.
                                           SweepCase{"FromSwMergingTwoThreads", Form::kFromSWMerge, true, 3 << 20},
                                           SweepCase{"ToSwSmall", Form::kToSW, false, 100},
                                           SweepCase{"ToSwLarge", Form::kToSW, false, 200 << 10},
                                           SweepCase{"FromSwMergingUtf8Small", Form::kFromSWMergeUtf8, true, 100},
                                           SweepCase{"FromSwMergingUtf8Large", Form::kFromSWMergeUtf8, true, 200 << 10},
                                           SweepCase{"FromSwMergingUtf8TwoThreads", Form::kFromSWMergeUtf8, true, 3 << 20},
                                           SweepCase{"ToSwUtf8Small", Form::kToSWUtf8, false, 100},
                                           SweepCase{"ToSwUtf8Large", Form::kToSWUtf8, false, 200 << 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kirlat
