// The conversion frame on real files: the working file, the backup, locks held by others,
// permissions, and inputs that cannot be converted. Each case runs in every form where the frame
// behaves the same in all of them.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "convert/conversion_frame.h"
#include "frame_checks.h"
#include "system_call_script.h"

namespace kirlat {
namespace {

using testing::ConversionMessage;
using testing::ExpectNothingHeldIn;
using testing::Form;
using testing::FormName;
using testing::PermissionsOf;
using testing::Snapshot;
using testing::SystemCallScript;
using testing::TempFolder;

constexpr Form kForms[] = {Form::kFromSWPlain, Form::kFromSWMerge, Form::kToSW};

// A small document for each form, with the first pass's result and the final one spelt out.
struct Document {
  std::string input;
  std::string firstPass;
  std::string result;
};

Document DocumentFor(Form form) {
  const std::string sw = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo\r\n";
  const std::string tex = "\xC4\xE0 one \r\ntwo\r\n";
  switch (form) {
    case Form::kFromSWPlain: return {sw, tex, tex};
    // The last line is joined, so the text ends with an empty line.
    case Form::kFromSWMerge: return {sw, tex, "\xC4\xE0 one two\r\n\r\n"};
    case Form::kToSW: return {tex, sw, sw};
  }
  return {};
}

class OpenFile {
 public:
  OpenFile(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Lock(int operation) const { return ::flock(fd_, operation | LOCK_NB); }

 private:
  int fd_;
};

// Nothing may be written, renamed or deleted when the conversion is refused at the start.
void ExpectNothingWrittenRenamedOrDeleted(const SystemCallScript& script) {
  for (const auto& call : script.Calls())
    EXPECT_TRUE(call.call != SystemCall::kWrite && call.call != SystemCall::kRename &&
                call.call != SystemCall::kDelete && call.call != SystemCall::kSetMode)
        << SystemCallName(call.call) << " on " << call.path;
}

TEST(ConversionFrame, AnInputThatIsItsOwnWorkingFileIsRefusedWith32BeforeAnythingIsWritten) {
  // tmp.tex itself, and another name for the same file.
  for (const bool hardLink : {false, true}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + (hardLink ? ", a hard link to tmp.tex" : ", tmp.tex"));
      TempFolder folder;
      folder.Write("tmp.tex", DocumentFor(form).input);
      if (hardLink) {
        ASSERT_EQ(::link((folder / "tmp.tex").c_str(), (folder / "paper.tex").c_str()), 0);
      }
      const auto before = Snapshot(folder);
      SystemCallScript script;
      EXPECT_EQ(ConversionMessage(form, folder / (hardLink ? "paper.tex" : "tmp.tex")), "I/O error 32");
      ExpectNothingWrittenRenamedOrDeleted(script);
      EXPECT_EQ(Snapshot(folder), before);
      ExpectNothingHeldIn(folder, {"tmp.tex"});
    }
  }
}

TEST(ConversionFrame, AMissingFileOrFolderMakesNoWorkingFile) {
  const std::pair<const char*, const char*> cases[] = {{"paper.tex", "File not found"},
                                                       {"missing/paper.tex", "Invalid filename"}};
  for (const auto& [name, message] : cases) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + ", " + name);
      TempFolder folder;
      EXPECT_EQ(ConversionMessage(form, folder / name), message);
      EXPECT_TRUE(folder.Names().empty());
    }
  }
}

TEST(ConversionFrame, ConvertingTwiceKeepsOnlyTheContentFromBeforeTheSecondAsBackup) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    const Document document = DocumentFor(form);
    TempFolder folder;
    folder.Write("paper.tex", document.input);
    testing::Convert(form, folder / "paper.tex");
    testing::Convert(form, folder / "paper.tex");
    EXPECT_EQ(folder.Read("paper.~te"), document.result);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "paper.~te"}));
  }
}

TEST(ConversionFrame, AnOldBackupThatCannotBeDeletedStopsTheRenameWith183) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    const Document document = DocumentFor(form);
    TempFolder folder;
    folder.Write("paper.tex", document.input);
    ASSERT_EQ(::mkdir((folder / "paper.~te").c_str(), 0755), 0);
    folder.Write("paper.~te/notes.txt", "keep me");
    EXPECT_EQ(ConversionMessage(form, folder / "paper.tex"), "I/O error 183");
    EXPECT_EQ(folder.Read("paper.tex"), document.input);
    EXPECT_EQ(folder.Read("paper.~te/notes.txt"), "keep me");
    EXPECT_EQ(folder.Read("tmp.tex"), document.firstPass);
    ExpectNothingHeldIn(folder, {"paper.tex", "tmp.tex"});
  }
}

TEST(ConversionFrame, AStaleWorkingFileIsReplaced) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    const Document document = DocumentFor(form);
    TempFolder folder;
    folder.Write("paper.tex", document.input);
    folder.Write("tmp.tex", std::string(10000, 's'));  // longer than the result: no stale tail may stay
    testing::Convert(form, folder / "paper.tex");
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", document.result},
                                                                      {"paper.~te", document.input}}));
  }
}

TEST(ConversionFrame, ALinkNamedTmpTexIsReplacedNotFollowed) {
  for (const bool dangling : {false, true}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + (dangling ? ", a dangling link" : ", a link to a file"));
      const Document document = DocumentFor(form);
      TempFolder folder;
      folder.Write("paper.tex", document.input);
      if (!dangling) folder.Write("other.txt", "another file");
      ASSERT_EQ(::symlink("other.txt", (folder / "tmp.tex").c_str()), 0);
      testing::Convert(form, folder / "paper.tex");
      auto expected = std::map<std::string, std::string>{{"paper.tex", document.result}, {"paper.~te", document.input}};
      if (!dangling) expected["other.txt"] = "another file";
      EXPECT_EQ(Snapshot(folder), expected);
    }
  }
}

TEST(ConversionFrame, AnInputLockedByAnotherIsRefusedWith32) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    folder.Write("paper.tex", DocumentFor(form).input);
    folder.Write("paper.~te", "old");
    const OpenFile other(folder / "paper.tex", O_RDWR);
    ASSERT_EQ(other.Lock(LOCK_EX), 0);
    const auto before = Snapshot(folder);
    EXPECT_EQ(ConversionMessage(form, folder / "paper.tex"), "I/O error 32");
    EXPECT_EQ(Snapshot(folder), before);
  }
}

TEST(ConversionFrame, AWorkingFileHeldByAnotherIsLeftAloneWith32) {
  for (const int lock : {LOCK_EX, LOCK_SH}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + (lock == LOCK_EX ? ", exclusive" : ", shared"));
      TempFolder folder;
      folder.Write("paper.tex", DocumentFor(form).input);
      folder.Write("tmp.tex", "another conversion's work");
      const OpenFile other(folder / "tmp.tex", O_RDWR);
      ASSERT_EQ(other.Lock(lock), 0);
      const auto before = Snapshot(folder);
      EXPECT_EQ(ConversionMessage(form, folder / "paper.tex"), "I/O error 32");
      EXPECT_EQ(Snapshot(folder), before);
    }
  }
}

TEST(ConversionFrame, TheResultKeepsTheInputsPermissionsAndTheWorkingFileIsPrivate) {
  for (const mode_t mode : {0600, 0644, 0755, 0444}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + ", mode " + std::to_string(mode));
      TempFolder folder;
      const std::string document = folder / "paper.tex";
      const std::string working = folder / "tmp.tex";
      folder.Write("paper.tex", DocumentFor(form).input);
      ASSERT_EQ(::chmod(document.c_str(), mode), 0);
      SystemCallScript script;
      mode_t whileWritten = 0;
      script.OnEachCall([&](SystemCall call, const std::string& path) {
        if (call == SystemCall::kWrite && path == working && whileWritten == 0) whileWritten = PermissionsOf(working);
      });
      testing::Convert(form, document);
      EXPECT_EQ(whileWritten, 0600u);
      EXPECT_EQ(PermissionsOf(document), mode);
      EXPECT_EQ(PermissionsOf(folder / "paper.~te"), mode);
    }
  }
}

TEST(ConversionFrame, TheResultKeepsTheInputsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    const std::string document = folder / "paper.tex";
    folder.Write("paper.tex", DocumentFor(form).input);
    ASSERT_EQ(::chown(document.c_str(), 4321, 4322), 0);
    testing::Convert(form, document);
    struct stat status;
    ASSERT_EQ(::stat(document.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
  }
}

TEST(ConversionFrame, AnInputWhoseBackupIsItselfIsRefusedBeforeAnythingChanges) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    folder.Write("paper.~te", DocumentFor(form).input);
    const auto before = Snapshot(folder);
    try {
      testing::Convert(form, folder / "paper.~te");
      ADD_FAILURE() << "converted";
    } catch (const IoError& error) {
      ADD_FAILURE() << "an I/O error says nothing of the name: " << error.what();
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), OwnBackupError().what());
    }
    EXPECT_EQ(Snapshot(folder), before);
  }
}

// Converts in the background, so that a conversion that blocks on a FIFO fails the test instead of
// hanging it; the FIFO is then opened for writing and closed, which lets the conversion go on.
std::string ConversionMessageUnlessItHangs(Form form, const std::string& path, const std::string& fifo) {
  auto message = std::async(std::launch::async, [=] { return ConversionMessage(form, path); });
  if (message.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
    ADD_FAILURE() << "the conversion hangs on the FIFO";
    ::close(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
  }
  return message.get();
}

TEST(ConversionFrame, AnInputThatIsNoRegularFileIsAnIoErrorAndChangesNothing) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "folder.tex").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder / "fifo.tex").c_str(), 0644), 0);
    const bool device = ::mknod((folder / "null.tex").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    const auto before = Snapshot(folder);
    EXPECT_EQ(ConversionMessage(form, folder / "folder.tex"), "File access denied");
    EXPECT_EQ(ConversionMessageUnlessItHangs(form, folder / "fifo.tex", folder / "fifo.tex"), "File access denied");
    if (device) {
      EXPECT_EQ(ConversionMessage(form, folder / "null.tex"), "File access denied");
    }
    EXPECT_EQ(Snapshot(folder), before);
    ExpectNothingHeldIn(folder, {});
  }
}

}  // namespace
}  // namespace kirlat
