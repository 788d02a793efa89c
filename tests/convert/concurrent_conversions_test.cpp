// Two conversions of one file that meet at the moments a timer can hardly hit: one runs whole
// from inside the other, at a chosen system call of the other, through the system call seam. The
// one that meets the other's work must fail with error 32 and change nothing; the other's result
// stands, as if it had run alone.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

#include <kirlat/convert.h>

#include "convert/files/file_names.h"
#include "convert/files/error_numbers.h"
#include "convert/files/system_calls.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::TempFolder;

enum class Form { kToSW, kFromSWPlain, kFromSWMerging };
enum class Name { kDocument, kFolder };

Warnings Convert(Form form, const std::string& path) {
  switch (form) {
    case Form::kToSW: return ConvertToSW(1251, path);
    case Form::kFromSWPlain: return ConvertFromSW(1251, false, path);
    case Form::kFromSWMerging: return ConvertFromSW(1251, true, path);
  }
  return {};
}

// Runs `action` once, just before the `occurrence`-th call of `kind` on `path`. The action's own
// calls pass unobserved, and so do those that a conversion's other thread makes meanwhile.
class RunBeforeCall : public SystemCallObserver {
 public:
  RunBeforeCall(SystemCall kind, std::string path, int occurrence, std::function<void()> action)
      : kind_(kind), path_(std::move(path)), remaining_(occurrence), action_(std::move(action)) {
    SetSystemCallObserver(this);
  }
  ~RunBeforeCall() override { SetSystemCallObserver(nullptr); }

  int BeforeCall(SystemCall call, const std::string& path) override {
    if (running_ || call != kind_ || path != path_ || --remaining_ != 0) return 0;
    running_ = true;
    action_();
    running_ = false;
    return 0;
  }
  bool Ran() const { return remaining_ <= 0; }

 private:
  SystemCall kind_;
  std::string path_;
  std::atomic<int> remaining_;
  std::function<void()> action_;
  std::atomic<bool> running_ = false;
};

struct Race {
  const char* name;
  Form form;
  // The call of the outer conversion before which the inner one runs whole.
  SystemCall call;
  Name on;
  int occurrence;
  // Which of the two meets the other's work and must fail: the outer one (it read the document
  // before the inner one replaced it) or the inner one (it came while the outer one was replacing).
  bool outerFails;
};

void PrintTo(const Race& race, std::ostream* out) { *out << race.name; }

class MeetingConversions : public ::testing::TestWithParam<Race> {};

TEST_P(MeetingConversions, TheOneThatMeetsTheOthersWorkFailsWith32AndChangesNothing) {
  const Race& race = GetParam();
  TempFolder folder;
  const std::string document = folder / "paper.tex";
  const std::string original = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo \xC0\xE0%\r\nthree\r\n";
  folder.Write("paper.tex", original);
  std::string expected;
  {
    TempFolder alone;
    alone.Write("paper.tex", original);
    Convert(race.form, alone / "paper.tex");
    expected = alone.Read("paper.tex");
  }
  const std::string path = race.on == Name::kDocument ? document : FolderOf(document);

  std::optional<int> innerError;
  std::optional<int> outerError;
  {
    RunBeforeCall hook(race.call, path, race.occurrence, [&] {
      try {
        Convert(race.form, document);
      } catch (const IoError& error) {
        innerError = error.Number();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "the inner conversion failed: " << error.what();
      }
    });
    try {
      Convert(race.form, document);
    } catch (const IoError& error) {
      outerError = error.Number();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the outer conversion failed: " << error.what();
    }
    ASSERT_TRUE(hook.Ran());
  }
#if defined(_WIN32)
  // Where Windows has no POSIX rename, a file held open cannot be replaced: the one that would
  // replace the document while the other holds it open fails, and the other's result stands.
  if (outerError != innerError && race.outerFails) {
    EXPECT_EQ(outerError ? outerError : innerError, error_number::kSharingViolation);
    EXPECT_EQ(outerError ? innerError : outerError, std::nullopt);
  } else
#endif
  {
    EXPECT_EQ(race.outerFails ? outerError : innerError, error_number::kSharingViolation);
    EXPECT_EQ(race.outerFails ? innerError : outerError, std::nullopt);
  }
  EXPECT_EQ(folder.Read("paper.tex"), expected);
  EXPECT_EQ(folder.Read("paper.~te"), original);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "paper.~te"}));
}

INSTANTIATE_TEST_SUITE_P(
    Races, MeetingConversions,
    ::testing::Values(
        // The outer run has opened the document; the inner one replaces it before the outer one
        // holds its lock.
        Race{"OpenedBeforeTheOtherReplacedIt_ToSW", Form::kToSW, SystemCall::kLock, Name::kDocument, 1, true},
        Race{"OpenedBeforeTheOtherReplacedIt_Plain", Form::kFromSWPlain, SystemCall::kLock, Name::kDocument, 1, true},
        Race{"OpenedBeforeTheOtherReplacedIt_Merging", Form::kFromSWMerging, SystemCall::kLock, Name::kDocument, 1,
             true},
        // The inner run starts while the outer one holds the document, just before its result and
        // the document swap names, or once its result has taken the document's name.
        Race{"StartedWhileTheOtherReadIt_ToSW", Form::kToSW, SystemCall::kRead, Name::kDocument, 1, false},
        Race{"StartedWhileTheOtherReadIt_Merging", Form::kFromSWMerging, SystemCall::kRead, Name::kDocument, 1, false},
        Race{"StartedJustBeforeTheSwap_ToSW", Form::kToSW, SystemCall::kRename, Name::kDocument, 1, false},
        Race{"StartedJustBeforeTheSwap_Plain", Form::kFromSWPlain, SystemCall::kRename, Name::kDocument, 1, false},
        Race{"StartedJustBeforeTheSwap_Merging", Form::kFromSWMerging, SystemCall::kRename, Name::kDocument, 1,
             false},
        Race{"StartedOnceTheResultHadItsName_ToSW", Form::kToSW, SystemCall::kSyncFolder, Name::kFolder, 1, false},
        Race{"StartedOnceTheResultHadItsName_Merging", Form::kFromSWMerging, SystemCall::kSyncFolder, Name::kFolder,
             1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kirlat
