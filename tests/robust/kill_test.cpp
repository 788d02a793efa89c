// The program killed at any moment of a conversion, by SIGKILL: the document's previous content
// must survive under its name or its backup name, no other file may appear, and the next
// conversion must work. Kills land at times spread over whole runs of large documents, and before
// every system call of runs of smaller ones from the first open of the document on, which reaches
// the moments between the renames that no timer can hit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/robust/conversions.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

const std::string kDocument = "paper.tex";
const std::string kBackup = "paper.~te";

struct KillCase {
  const Conversion& conversion;
  std::string original;
  std::string expected;  // what the whole conversion makes of it
  bool merging;

  KillCase(const Conversion& c, std::string content, bool merge)
      : conversion(c), original(std::move(content)), expected(ConvertedAlone(c, original)), merging(merge) {}
};

std::optional<std::string> Content(const TempFolder& folder, const std::string& name) {
  if (!folder.Exists(name)) return std::nullopt;
  return folder.Read(name);
}

bool IsPrefix(const std::string& part, const std::string& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// What the states after kills looked like, to show that the kills reached every phase.
struct Phases {
  int untouched = 0;       // the document unchanged under its name
  int betweenRenames = 0;  // no file under the document's name
  int writingResult = 0;   // part of the merged result under the document's name
  int done = 0;            // the whole result under the document's name
  int resultNamed = 0;     // the whole result under a hidden name, about to take the document's
};

bool IsHidden(const std::string& name) { return name.starts_with(".kirlat-"); }

void ExpectNothingLost(const TempFolder& folder, const KillCase& c, Phases& phases) {
  // The working file and the merged result have no name until one becomes the document, but for
  // the moment before the result takes the document's name, when it has a hidden one.
  for (const auto& name : folder.Names()) {
    if (IsHidden(name)) {
      EXPECT_TRUE(folder.Read(name) == c.expected) << name << " holds other than the whole result";
      ++phases.resultNamed;
      continue;
    }
    EXPECT_TRUE(name == kDocument || name == kBackup) << "a file appeared: " << name;
  }
  const auto document = Content(folder, kDocument);
  const auto backup = Content(folder, kBackup);
  EXPECT_TRUE(document == c.original || backup == c.original) << "the previous content is lost";
  if (!document) {
    ++phases.betweenRenames;
  } else if (*document == c.original) {
    ++phases.untouched;
  } else if (*document == c.expected) {
    ++phases.done;
  } else {
    EXPECT_TRUE(c.merging && IsPrefix(*document, c.expected)) << "the document holds neither its content nor the result";
    ++phases.writingResult;
  }
}

// Puts the previous content back under the document's name if the kill left it only under the
// backup name, as a user would, and converts again: which also removes a hidden name that the kill
// left.
void ExpectNextConversionWorks(const TempFolder& folder, const KillCase& c) {
  if (Content(folder, kDocument) != c.original) {
    std::filesystem::remove(folder / kDocument);
    std::filesystem::copy_file(folder / kBackup, folder / kDocument);
  }
  ChildOptions options;
  options.folder = folder.Path();
  const ChildResult run = RunChild(c.conversion.On(kDocument), options);
  ASSERT_TRUE(run.Succeeded()) << run.errors;
  EXPECT_EQ(folder.Read(kDocument), c.expected);
  EXPECT_EQ(folder.Read(kBackup), c.original);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{kDocument, kBackup}));
}

// How long a whole run takes in the state each kill starts from: the document just written, and a
// backup from the conversion before.
std::chrono::microseconds RunTime(const TempFolder& folder, const KillCase& c) {
  std::vector<std::chrono::microseconds> times;
  for (int i = 0; i < 3; ++i) {
    folder.Write(kDocument, c.original);
    ChildOptions options;
    options.folder = folder.Path();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunChild(c.conversion.On(kDocument), options).Succeeded());
    times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[1];
}

struct Parameter {
  const char* name;
  const Conversion& (*conversion)();
  bool merging;
  std::string (*document)(std::size_t size, unsigned seed);
  // A Russian TeX file grows about ninefold as an SW document.
  std::size_t timedSize;    // large, so that a run lasts long enough for timed kills to spread
  std::size_t tracedSize;   // a few buffers' worth: every system call is a kill point
};

void PrintTo(const Parameter& parameter, std::ostream* out) { *out << parameter.name; }

class KilledAtAnyMoment : public ::testing::TestWithParam<Parameter> {
 protected:
  KillCase Case(std::size_t size) const {
    return KillCase(GetParam().conversion(), GetParam().document(size, 7), GetParam().merging);
  }
};

// A whole run on the document as it was, sent `signal` once `delay` has passed.
ChildResult SignalledAfter(const TempFolder& folder, const KillCase& c, std::chrono::microseconds delay, int signal) {
  folder.Write(kDocument, c.original);
  ChildOptions options;
  options.folder = folder.Path();
  ChildProcess child(c.conversion.On(kDocument), options);
  std::this_thread::sleep_for(delay);
  child.Kill(signal);
  return child.Wait();
}

TEST_P(KilledAtAnyMoment, AtTimesSpreadOverTheRun) {
  const KillCase c = Case(kSanitized ? GetParam().timedSize / 4 : GetParam().timedSize);
  TempFolder folder;
  const auto lastKill = RunTime(folder, c);
  constexpr int kPoints = 24;
  Phases phases;
  int killed = 0;
  for (int i = 0; i < kPoints && !HasFailure(); ++i) {
    const auto delay = lastKill * i / (kPoints - 1);
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    if (SignalledAfter(folder, c, delay, SIGKILL).Killed()) ++killed;
    ExpectNothingLost(folder, c, phases);
    ExpectNextConversionWorks(folder, c);
  }
  std::cout << "[ figures  ] " << c.conversion.name << ": " << killed << " timed kills survived (" << phases.untouched
            << " before the renames, " << phases.betweenRenames << " between, " << phases.writingResult
            << " writing the merged result, " << phases.done << " after)\n";
  EXPECT_GE(killed, kPoints / 4) << "the kills came too late to hit the runs";
  EXPECT_GT(phases.untouched, 0);
}

// Ctrl-C, a terminal closed, a system going down: the program ends by the signal, as the shell
// expects of it (exit status 128 plus its number), and the files are as a kill leaves them.
TEST_P(KilledAtAnyMoment, ByTheSignalsThatEndPrograms) {
  const KillCase c = Case(kSanitized ? GetParam().timedSize / 4 : GetParam().timedSize);
  TempFolder folder;
  const auto lastSignal = RunTime(folder, c);
  constexpr int kPoints = 6;
  Phases phases;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (int i = 0; i < kPoints && !HasFailure(); ++i) {
      const auto delay = lastSignal * i / (kPoints - 1);
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(delay.count()) + " us");
      const ChildResult run = SignalledAfter(folder, c, delay, signal);
      EXPECT_TRUE(run.Succeeded() || run.signal == signal) << "exit " << run.exitStatus.value_or(-1) << ": " << run.errors;
      ExpectNothingLost(folder, c, phases);
      ExpectNextConversionWorks(folder, c);
    }
  }
  EXPECT_EQ(phases.betweenRenames + phases.writingResult, 0);
}

TEST_P(KilledAtAnyMoment, BeforeEverySystemCall) {
  if (!TracingAvailable()) GTEST_SKIP() << "ptrace is not allowed here";
  const KillCase c = Case(GetParam().tracedSize);
  TempFolder folder;
  ChildOptions options;
  options.folder = folder.Path();
  options.traced = true;

  folder.Write(kDocument, c.original);
  std::vector<SyscallTracer::Call> calls;
  {
    ChildProcess child(c.conversion.On(kDocument), options);
    calls = SyscallTracer(child).RecordAll();
    const ChildResult run = child.Wait();
    ASSERT_TRUE(run.Succeeded()) << run.errors;
  }
  // Before the program first opens the document (loading, start-up) a kill can change nothing.
  const auto firstOpen = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.path == kDocument; });
  ASSERT_NE(firstOpen, calls.end());
  const std::size_t opened = static_cast<std::size_t>(firstOpen - calls.begin());
  Phases phases;
  int killed = 0;
  for (std::size_t k = opened; k < calls.size() && !HasFailure(); ++k, ++killed) {
    SCOPED_TRACE("killed before system call " + std::to_string(k) + " of " + std::to_string(calls.size()) +
                 " (number " + std::to_string(calls[k].number) + ")");
    folder.Write(kDocument, c.original);
    ChildProcess child(c.conversion.On(kDocument), options);
    // A run may make a call or two fewer than the recorded one at its very end (the sanitizers'
    // run-time, for one); one that ends before the kill point must then have succeeded.
    const bool reached = SyscallTracer(child).KillBeforeCall(kDocument, k - opened);
    const ChildResult run = child.Wait();
    if (reached) {
      EXPECT_TRUE(run.Killed());
    } else {
      EXPECT_TRUE(run.Succeeded()) << "ended before the kill point: " << run.errors;
    }
    ExpectNothingLost(folder, c, phases);
    ExpectNextConversionWorks(folder, c);
  }
  std::cout << "[ figures  ] " << c.conversion.name << ": " << killed << " kills before system calls survived ("
            << phases.untouched << " before the renames, " << phases.betweenRenames << " between, "
            << phases.writingResult << " writing the merged result, " << phases.done << " after, "
            << phases.resultNamed << " with the result named for the swap)\n";
  // The result takes the document's name in one step: the document's name never stands empty,
  // and never holds a part of the result.
  EXPECT_EQ(phases.betweenRenames, 0);
  EXPECT_EQ(phases.writingResult, 0);
  EXPECT_GT(phases.done, 0);
}

// On a file system without unnamed files the result is written under a hidden name, which a run
// killed while it writes leaves behind. The next run in that folder, converting any file there,
// removes it, and leaves alone the hidden file of a run still at work.
TEST(KilledWithoutUnnamedFiles, TheNextRunInTheFolderRemovesWhatTheKilledOneLeft) {
  const std::string document = SwDocument(4 << 20, 5);
  const std::string other = SwDocument(4 << 10, 6);
  TempFolder folder;
  ChildOptions options;
  options.folder = folder.Path();
  options.preload = KIRLAT_NO_UNNAMED_FILES;
  std::string left;
  for (int attempt = 0; attempt < 20 && left.empty(); ++attempt) {
    folder.Write(kDocument, document);
    ChildProcess killed(FromSwMerging().On(kDocument), options);
    for (int look = 0; look < 20000 && left.empty(); ++look) {
      for (const auto& name : folder.Names())
        if (IsHidden(name)) left = name;
      if (left.empty()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    killed.Kill();
    killed.Wait();
    for (const auto& name : folder.Names())
      if (!IsHidden(name)) std::filesystem::remove(folder / name);
  }
  ASSERT_FALSE(left.empty()) << "no run was caught writing its hidden file";
  ASSERT_TRUE(folder.Exists(left));

  // A run at work on a large document in the folder, whose hidden file must survive the sweep.
  folder.Write(kDocument, document);
  folder.Write("other.tex", other);
  ChildProcess working(FromSwMerging().On(kDocument), options);
  const ChildResult next = RunChild(FromSwMerging().On("other.tex"), options);
  ASSERT_TRUE(next.Succeeded()) << next.errors;
  const ChildResult worked = working.Wait();
  ASSERT_TRUE(worked.Succeeded()) << worked.errors;
  EXPECT_FALSE(folder.Exists(left)) << "the killed run's hidden file is still there";
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other.tex", "other.~te", kDocument, kBackup}));
  EXPECT_TRUE(folder.Read(kDocument) == ConvertedAlone(FromSwMerging(), document));
  EXPECT_TRUE(folder.Read(kBackup) == document);
}

INSTANTIATE_TEST_SUITE_P(Conversions, KilledAtAnyMoment,
                         ::testing::Values(Parameter{"FromSwMerging", FromSwMerging, true, SwDocument, 4 << 20, 512 << 10},
                                           Parameter{"FromSwPlain", FromSwPlain, false, SwDocument, 4 << 20, 512 << 10},
                                           Parameter{"ToSw", ToSw, false, RussianTexDocument, 512 << 10, 128 << 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kirlat::testing
