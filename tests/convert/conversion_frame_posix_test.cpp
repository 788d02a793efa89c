// The conversion frame on what POSIX file systems have: permissions, owners, access lists and
// user attributes, links, FIFOs and devices, files without a name, and a document that an editor
// replaces or writes while it converts.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <set>
#include <string>

#include "convert/conversion_frame.h"
#include "frame_checks.h"
#include "frame_documents.h"
#include "system_call_script.h"

namespace kirlat {
namespace {

using testing::ConversionMessage;
using testing::Document;
using testing::DocumentFor;
using testing::ExpectNothingHeldIn;
using testing::Form;
using testing::FormName;
using testing::kForms;
using testing::Snapshot;
using testing::SystemCallScript;
using testing::TempFolder;

mode_t PermissionsOf(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// tmp.tex is a common name for a scratch file: a link of that name to a file, or a dangling one,
// stays as it is.
TEST(ConversionFrame, TheUsersTmpTexLinkIsLeftAlone) {
  enum class Kind { kLink, kDanglingLink };
  for (const Kind kind : {Kind::kLink, Kind::kDanglingLink}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + ", kind " + std::to_string(static_cast<int>(kind)));
      TempFolder folder;
      folder.Write("paper.tex", DocumentFor(form).input);
      folder.Write("other.txt", "another file");
      ASSERT_EQ(::symlink(kind == Kind::kLink ? "other.txt" : "missing.txt", (folder / "tmp.tex").c_str()), 0);
      testing::ExpectTheRestLeftAlone(form, folder);
    }
  }
}


// While the result is written it has no name in the folder, so no one else can open it; it takes
// the document's mode before it takes the document's name.
TEST(ConversionFrame, TheResultKeepsTheInputsPermissionsAndHasNoNameWhileWritten) {
  for (const mode_t mode : {0600, 0644, 0755, 0444}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + ", mode " + std::to_string(mode));
      TempFolder folder;
      const std::string document = folder / "paper.tex";
      folder.Write("paper.tex", DocumentFor(form).input);
      ASSERT_EQ(::chmod(document.c_str(), mode), 0);
      SystemCallScript script;
      std::vector<std::string> namesWhileWritten;
      script.OnEachCall([&](SystemCall call, const std::string&) {
        if (call == SystemCall::kWrite && namesWhileWritten.empty()) namesWhileWritten = folder.Names();
      });
      testing::Convert(form, document);
      EXPECT_EQ(namesWhileWritten, std::vector<std::string>{"paper.tex"});
      EXPECT_EQ(PermissionsOf(document), mode);
      EXPECT_EQ(PermissionsOf(folder / "paper.~te"), mode);
    }
  }
}


// Where the file system has no unnamed files, the working file and the result are made under
// hidden names of their own, private to the user while written, and gone afterwards, whether the
// conversion succeeds or fails.
TEST(ConversionFrame, WithoutUnnamedFilesHiddenPrivateNamesAreUsedAndRemoved) {
  for (const bool fails : {false, true}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + (fails ? ", failing" : ""));
      const Document document = DocumentFor(form);
      TempFolder folder;
      const std::string path = folder / "paper.tex";
      folder.Write("paper.tex", document.input);
      SystemCallScript script(fails ? std::optional<testing::CallFailure>({SystemCall::kRename, path, 1, EIO})
                                    : std::nullopt);
      script.FailEvery(SystemCall::kCreateUnnamed, EOPNOTSUPP);
      std::set<std::string> hidden;
      mode_t hiddenMode = 0;
      script.OnEachCall([&](SystemCall call, const std::string& at) {
        for (const auto& name : folder.Names())
          if (name.starts_with(".")) hidden.insert(name);
        if (call == SystemCall::kWrite && at != path && hiddenMode == 0 && !hidden.empty())
          hiddenMode = PermissionsOf(folder / *hidden.begin());
      });
      const std::string message = ConversionMessage(form, path);
      EXPECT_FALSE(hidden.empty());
      EXPECT_EQ(hiddenMode, 0600u);
      std::map<std::string, std::string> expected{{"paper.tex", document.result}, {"paper.~te", document.input}};
      // The failure comes when the result is to take the document's name, by which time the
      // document's file has the backup's name too.
      if (fails)
        expected = {{"paper.tex", document.input}, {"paper.~te", document.input}, {"tmp.tex", document.firstPass}};
      EXPECT_EQ(message, fails ? "I/O error 1117" : "");
      EXPECT_EQ(Snapshot(folder), expected);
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


// An editor saving the document while it converts (a new file moved over it), or a program writing
// into it: the result, made from the old text, must not go over the new one.
TEST(ConversionFrame, ADocumentChangedWhileItConvertsIsLeftAsChangedWith32) {
  enum class Change { kReplaced, kWrittenInPlace };
  for (const Change change : {Change::kReplaced, Change::kWrittenInPlace}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + (change == Change::kReplaced ? ", replaced" : ", written in place"));
      TempFolder folder;
      const std::string document = folder / "paper.tex";
      folder.Write("paper.tex", DocumentFor(form).input);
      folder.Write("paper.~te", "old");
      const std::string edited = "the user's edit\r\n";
      SystemCallScript script;
      bool changed = false;
      script.OnEachCall([&](SystemCall call, const std::string& path) {
        if (changed || call != SystemCall::kRead || path != document) return;
        changed = true;
        if (change == Change::kReplaced) {
          folder.Write("new.tex", edited);
          ASSERT_EQ(::rename((folder / "new.tex").c_str(), document.c_str()), 0);
        } else {
          folder.Write("paper.tex", edited);  // the same file, truncated and written
        }
      });
      EXPECT_EQ(ConversionMessage(form, document), "I/O error 32");
      EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", edited}, {"paper.~te", "old"}}));
    }
  }
}


// An access list in the form the system keeps it: the owner read and write, one other user read and
// write, the group nothing, others nothing.
std::string AccessList() {
  std::string bytes;
  const auto put32 = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  const auto put16 = [&](std::uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
  const auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    put16(tag);
    put16(perm);
    put32(id);
  };
  put32(2);                     // the format's version
  entry(0x01, 6, 0xFFFFFFFF);   // the owner
  entry(0x02, 6, 4321);         // user 4321
  entry(0x04, 0, 0xFFFFFFFF);   // the owning group
  entry(0x10, 6, 0xFFFFFFFF);   // the mask
  entry(0x20, 0, 0xFFFFFFFF);   // others
  return bytes;
}

std::string Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string() : std::string(value, static_cast<std::size_t>(size));
}

TEST(ConversionFrame, TheResultKeepsTheAccessListAndTheUsersAttributes) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    const std::string document = folder / "paper.tex";
    folder.Write("paper.tex", DocumentFor(form).input);
    ASSERT_EQ(::chmod(document.c_str(), 0600), 0);
    const std::string acl = AccessList();
    if (::setxattr(document.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
      GTEST_SKIP() << "no access lists on " << folder.Path() << ": " << std::strerror(errno);
    const bool userAttributes = ::setxattr(document.c_str(), "user.note", "keep", 4, 0) == 0;
    const mode_t mode = PermissionsOf(document);
    testing::Convert(form, document);
    EXPECT_EQ(Attribute(document, "system.posix_acl_access"), acl);
    if (userAttributes) {
      EXPECT_EQ(Attribute(document, "user.note"), "keep");
    }
    EXPECT_EQ(PermissionsOf(document), mode);
  }
}

TEST(ConversionFrame, AResultWhoseAccessListCannotBeSetNeverTakesTheName) {
  TempFolder folder;
  const std::string document = folder / "paper.tex";
  folder.Write("paper.tex", DocumentFor(Form::kToSW).input);
  const std::string acl = AccessList();
  if (::setxattr(document.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "no access lists here";
  testing::SystemCallScript script;
  script.FailEvery(SystemCall::kAttribute, EPERM);
  EXPECT_EQ(ConversionMessage(Form::kToSW, document), "File access denied");
  EXPECT_EQ(folder.Read("paper.tex"), DocumentFor(Form::kToSW).input);
  EXPECT_FALSE(folder.Exists("paper.~te"));
}

}  // namespace
}  // namespace kirlat
