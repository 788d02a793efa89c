// The conversion frame on what Windows' file systems have: share modes that keep others from
// writing a document while it converts, links as reparse points, device names, paths longer than
// MAX_PATH, attributes, and the hidden files that go with their run or that a power failure left.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/files/document_file.h"
#include "convert/files/file_system.h"
#include "frame_checks.h"
#include "frame_documents.h"
#include "system_call_script.h"

namespace kirlat {
namespace {

using testing::ConversionMessage;
using testing::DocumentFor;
using testing::Form;
using testing::FormName;
using testing::kForms;
using testing::PathOf;
using testing::Snapshot;
using testing::SystemCallScript;
using testing::TempFolder;

// A handle of another program's on the file, opened as that program asks.
class OtherProgram {
 public:
  OtherProgram(const std::string& path, DWORD access, DWORD share)
      : handle_(::CreateFileW(PathOf(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr)) {}
  ~OtherProgram() {
    if (Opened()) ::CloseHandle(handle_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool Opened() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(PathOf(path).c_str()); }

// Wine, which runs these tests here, keeps no one from opening a file marked to go when its handle
// closes, as Windows does; what only Windows shows is on the checklist for a Windows machine.
bool UnderWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// While a document converts, others may read it but not write it: an editor's save into it fails
// with the sharing violation it would meet in any open file.
TEST(ConversionFrameOnWindows, OthersMayReadButNotWriteTheDocumentWhileItConverts) {
  TempFolder folder;
  const std::string document = folder / "paper.tex";
  folder.Write("paper.tex", DocumentFor(Form::kToSW).input);
  SystemCallScript script;
  bool looked = false;
  script.OnEachCall([&](SystemCall call, const std::string& path) {
    if (looked || call != SystemCall::kRead || path != document) return;
    looked = true;
    const OtherProgram reader(document, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_TRUE(reader.Opened()) << "error " << ::GetLastError();
    const OtherProgram writer(document, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_FALSE(writer.Opened());
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  });
  testing::Convert(Form::kToSW, document);
  EXPECT_TRUE(looked);
  EXPECT_EQ(folder.Read("paper.tex"), DocumentFor(Form::kToSW).result);
}

// A document that another program holds open for writing is not read half-written: refused with 32.
TEST(ConversionFrameOnWindows, ADocumentHeldOpenForWritingIsRefusedWith32) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    folder.Write("paper.tex", DocumentFor(form).input);
    const OtherProgram editor(folder / "paper.tex", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(editor.Opened());
    const auto before = Snapshot(folder);
    EXPECT_EQ(ConversionMessage(form, folder / "paper.tex"), "I/O error 32");
    EXPECT_EQ(Snapshot(folder), before);
  }
}

// While the result is written it has a hidden name of its own that nobody else can open, marked to
// go with the run; it takes the document's attributes with its name.
TEST(ConversionFrameOnWindows, TheResultIsHiddenAndOursWhileWrittenAndTakesTheDocumentsAttributes) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    const std::string document = folder / "paper.tex";
    folder.Write("paper.tex", DocumentFor(form).input);
    ASSERT_TRUE(::SetFileAttributesW(PathOf(document).c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM));
    std::string hidden;
    DWORD hiddenAttributes = 0;
    bool othersCouldOpen = false;
    SystemCallScript script;
    script.OnEachCall([&](SystemCall call, const std::string&) {
      if (call != SystemCall::kWrite || !hidden.empty()) return;
      for (const auto& name : folder.Names())
        if (name.starts_with(".kirlat-")) hidden = name;
      if (hidden.empty()) return;
      hiddenAttributes = AttributesOf(folder / hidden);
      othersCouldOpen = OtherProgram(folder / hidden, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE).Opened();
    });
    testing::Convert(form, document);
    ASSERT_FALSE(hidden.empty()) << "no hidden file while the result was written";
    EXPECT_NE(hiddenAttributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    if (!UnderWine()) {
      EXPECT_FALSE(othersCouldOpen);
    }
    EXPECT_EQ(AttributesOf(document) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              static_cast<DWORD>(FILE_ATTRIBUTE_SYSTEM));
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", DocumentFor(form).result},
                                                                      {"paper.~te", DocumentFor(form).input}}));
  }
}

// A hidden file of ours that a power failure left (no run holds it, it was not marked to go, and
// nothing has written to it for long) is removed by the next run in its folder; a recent one stays,
// since it could be that of a run at work.
TEST(ConversionFrameOnWindows, AHiddenFileThatAPowerFailureLeftIsRemovedByTheNextRun) {
  TempFolder folder;
  folder.Write(".kirlat-abandoned000", "part of a result");
  folder.Write(".kirlat-recent000000", "a run at work");
  {
    const HANDLE old = ::CreateFileW(PathOf(folder / ".kirlat-abandoned000").c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(old, INVALID_HANDLE_VALUE);
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER hourAgo{{now.dwLowDateTime, now.dwHighDateTime}};
    hourAgo.QuadPart -= 3600ULL * 10'000'000;
    const FILETIME then{hourAgo.LowPart, hourAgo.HighPart};
    EXPECT_TRUE(::SetFileTime(old, nullptr, nullptr, &then));
    ::CloseHandle(old);
  }
  folder.Write("paper.tex", DocumentFor(Form::kToSW).input);
  testing::Convert(Form::kToSW, folder / "paper.tex");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{".kirlat-recent000000", "paper.tex", "paper.~te"}));
}

// A link is refused naming what it leads to, and a device is no document, whatever its name.
TEST(ConversionFrameOnWindows, ALinkOrADeviceNameIsRefusedAndChangesNothing) {
  TempFolder folder;
  folder.Write("target.tex", DocumentFor(Form::kToSW).input);
  // Wine says it made the link and makes none; Windows makes one where the user may.
  if (::CreateSymbolicLinkW(PathOf(folder / "link.tex").c_str(), L"target.tex",
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      AttributesOf(folder / "link.tex") != INVALID_FILE_ATTRIBUTES) {
    const std::string message = ConversionMessage(Form::kToSW, folder / "link.tex");
    EXPECT_TRUE(message.starts_with("The file is a symbolic link to ")) << message;
    EXPECT_NE(message.find("target.tex"), std::string::npos) << message;
  }
  for (const char* device : {"NUL", "CON"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(ConversionMessage(Form::kToSW, device), "File access denied");
  }
  EXPECT_EQ(folder.Read("target.tex"), DocumentFor(Form::kToSW).input);
}

// A path longer than MAX_PATH, in folders as deep as a project's tree can go.
TEST(ConversionFrameOnWindows, APathLongerThanMaxPathIsConverted) {
  TempFolder folder;
  std::string deep = folder.Path();
  while (deep.size() < MAX_PATH + 40) {
    deep += "/chapter-of-a-long-thesis-with-a-long-name";
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(deep)));
  }
  const std::string document = deep + "/paper.tex";
  testing::WriteFile(document, DocumentFor(Form::kFromSWMerge).input);
  testing::Convert(Form::kFromSWMerge, document);
  EXPECT_EQ(testing::ReadFile(document), DocumentFor(Form::kFromSWMerge).result);
  EXPECT_EQ(testing::ReadFile(deep + "/paper.~te"), DocumentFor(Form::kFromSWMerge).input);
}

// A read-only document is converted as on Linux, where its folder's permission decides: the result
// keeps the attribute, and so does the backup.
TEST(ConversionFrameOnWindows, AReadOnlyDocumentIsConvertedAndStaysReadOnly) {
  TempFolder folder;
  const std::string document = folder / "paper.tex";
  folder.Write("paper.tex", DocumentFor(Form::kToSW).input);
  ASSERT_TRUE(::SetFileAttributesW(PathOf(document).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ConversionMessage(Form::kToSW, document), "");
  EXPECT_EQ(folder.Read("paper.tex"), DocumentFor(Form::kToSW).result);
  EXPECT_NE(AttributesOf(document) & FILE_ATTRIBUTE_READONLY, 0u);
  for (const auto& name : folder.Names()) ::SetFileAttributesW(PathOf(folder / name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace kirlat
