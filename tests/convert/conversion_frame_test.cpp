// The conversion frame on real files: the working file, the backup, locks held by others, and
// inputs that cannot be converted. Each case runs in every form where the frame behaves the same in
// all of them. What only one platform's file system has is in conversion_frame_posix_test.cpp and
// conversion_frame_windows_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/conversion_frame.h"
#include "convert/files/document_file.h"
#include "frame_checks.h"
#include "frame_documents.h"
#include "system_call_script.h"
#include "system_errors.h"

namespace kirlat {
namespace {

using testing::ConversionMessage;
using testing::Document;
using testing::DocumentFor;
using testing::ExpectNothingHeldIn;
using testing::Form;
using testing::FormName;
using testing::kForms;
using testing::PathOf;
using testing::Snapshot;
using testing::SystemCallScript;
using testing::TempFolder;

TEST(ConversionFrame, ADocumentNamedTmpTexIsConvertedLikeAnyOther) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    const Document document = DocumentFor(form);
    TempFolder folder;
    folder.Write("tmp.tex", document.input);
    testing::Convert(form, folder / "tmp.tex");
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"tmp.tex", document.result},
                                                                      {"tmp.~te", document.input}}));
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
  TempFolder folder;
  const std::string sw = "\\UNICODE{0x414}\\UNICODE{0x430}, yes\r\n";
  folder.Write("paper.tex", "\xC4\xE0, yes\r\n");
  ConvertToSW(1251, folder / "paper.tex");
  ConvertToSW(1251, folder / "paper.tex");
  EXPECT_EQ(folder.Read("paper.tex"), sw);
  EXPECT_EQ(folder.Read("paper.~te"), sw);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "paper.~te"}));
}


// Converting a Russian TeX file "from SW" again would put the converted text where the backup of the
// SW original is: refused, and nothing changes. A file with escapes, or with no 8-bit text, is an SW
// document whatever else it holds.
TEST(ConversionFrame, FromSWRefusesAFileConvertedAlready) {
  struct Case {
    const char* name;
    std::string input;
    bool refused;
  };
  const Case cases[] = {
      {"8-bit text, no escape", "\xC4\xE0, yes\r\n", true},
      {"8-bit text and an escape", "\xC4\xE0 \\UNICODE{0x414}\r\n", false},
      {"8-bit text and an escape at the very end", "\xC4\xE0 \\UNICODE{0xAB}", false},
      {"8-bit text and a broken escape at the end", "\xC4\xE0 \\UNICODE{0x4", true},
      {"plain ASCII", "just text\r\n", false},
  };
  for (const Form form : {Form::kFromSWPlain, Form::kFromSWMerge}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(FormName(form)) + ", " + c.name);
      TempFolder folder;
      folder.Write("paper.tex", c.input);
      folder.Write("paper.~te", "the SW original");
      const auto before = Snapshot(folder);
      const std::string message = ConversionMessage(form, folder / "paper.tex");
      if (c.refused) {
        EXPECT_EQ(message, AlreadyConvertedError().what());
        EXPECT_EQ(Snapshot(folder), before);
      } else {
        EXPECT_EQ(message, "");
      }
      ExpectNothingHeldIn(folder, {"paper.tex", "paper.~te"});
    }
  }
}


TEST(ConversionFrame, AnOldBackupThatCannotBeDeletedStopsTheRenameWith183) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    const Document document = DocumentFor(form);
    TempFolder folder;
    folder.Write("paper.tex", document.input);
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(folder / "paper.~te")));
    folder.Write("paper.~te/notes.txt", "keep me");
    EXPECT_EQ(ConversionMessage(form, folder / "paper.tex"), "I/O error 183");
    EXPECT_EQ(folder.Read("paper.tex"), document.input);
    EXPECT_EQ(folder.Read("paper.~te/notes.txt"), "keep me");
    EXPECT_EQ(folder.Read("tmp.tex"), document.firstPass);
    ExpectNothingHeldIn(folder, {"paper.tex", "tmp.tex"});
  }
}


// tmp.tex is a common name for a scratch file: a file of the user's under it, held open and locked
// even, stays as it is.
TEST(ConversionFrame, TheUsersTmpTexIsLeftAlone) {
  for (const bool locked : {false, true}) {
    for (const Form form : kForms) {
      SCOPED_TRACE(std::string(FormName(form)) + (locked ? ", locked" : ""));
      TempFolder folder;
      folder.Write("paper.tex", DocumentFor(form).input);
      folder.Write("tmp.tex", "the user's scratch file");
      File holder;
      if (locked) holder = OpenDocumentFile(folder / "tmp.tex");
      testing::ExpectTheRestLeftAlone(form, folder);
    }
  }
}

// A failure that leaves the working file worth keeping names it tmp.tex, but never over the user's.
TEST(ConversionFrame, AFailureKeepsTheWorkingFileAsTmpTexOnlyWhereThatNameIsFree) {
  const std::string input = "\\UNICODE{0x414} x\\UNICODE{0x4g0} more\r\n";
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "tmp.tex taken" : "tmp.tex free");
    TempFolder folder;
    folder.Write("paper.tex", input);
    if (taken) folder.Write("tmp.tex", "the user's");
    EXPECT_EQ(ConversionMessage(Form::kFromSWMerge, folder / "paper.tex"), "Line 1: '$4g0' is not a valid integer value");
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{
                                    {"paper.tex", input}, {"tmp.tex", taken ? "the user's" : "\xC4 x"}}));
  }
}


TEST(ConversionFrame, AnInputLockedByAnotherIsRefusedWith32) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    folder.Write("paper.tex", DocumentFor(form).input);
    folder.Write("paper.~te", "old");
    const File other = OpenDocumentFile(folder / "paper.tex");  // as another run holds it
    const auto before = Snapshot(folder);
    EXPECT_EQ(ConversionMessage(form, folder / "paper.tex"), "I/O error 32");
    EXPECT_EQ(Snapshot(folder), before);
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


// The line of an escape of no character in UTF-8 is counted only once the escape is met, by
// reading again the part of the document before the buffer it stands in: the count is the
// document's, and a failure to read it again is the conversion's, as a failed read of the document
// is, with the document as it was.
TEST(ConversionFrame, TheLineOfAnEscapeOfNoCharacterIsCountedByReadingTheDocumentAgain) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += i % 2 == 0 ? "\\UNICODE{0x414}\r\n" : "%\n";
  input += "\\UNICODE{0xD800}";
  for (const Form form : {Form::kFromSWPlainUtf8, Form::kFromSWMergeUtf8}) {
    SCOPED_TRACE(FormName(form));
    TempFolder folder;
    const std::string document = folder / "paper.tex";
    folder.Write("paper.tex", input);
    {
      SystemCallScript script;
      EXPECT_EQ(ConversionMessage(form, document), "Line 20001: \\UNICODE{0xD800} names no character");
      EXPECT_NE(script.IndexOf(SystemCall::kReadAt, document), SystemCallScript::kNone);
    }
    for (const int failing : {1, 2}) {
      SystemCallScript script(testing::CallFailure{SystemCall::kReadAt, document, failing, testing::system_error::kIo});
      EXPECT_EQ(ConversionMessage(form, document), "I/O error 1117");
      EXPECT_TRUE(script.Failed());
      EXPECT_TRUE(folder.Read("paper.tex") == input);
      EXPECT_FALSE(folder.Exists("paper.~te"));
    }
  }
}


// A backup the user made read-only is protected: the result cannot take its name, error 183, and
// the working file keeps the result, as when a backup cannot be deleted.
TEST(ConversionFrame, AReadOnlyBackupIsKeptAndTheConversionStopsWith183) {
  for (const Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    const Document document = DocumentFor(form);
    TempFolder folder;
    folder.Write("paper.tex", document.input);
    folder.Write("paper.~te", "protected");
    std::filesystem::permissions(PathOf(folder / "paper.~te"), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::group_read |
                                                                   std::filesystem::perms::others_read);
    EXPECT_EQ(ConversionMessage(form, folder / "paper.tex"), "I/O error 183");
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"paper.tex", document.input},
                                                                      {"paper.~te", "protected"},
                                                                      {"tmp.tex", document.firstPass}}));
  }
}


// Once the result has the document's name the conversion has succeeded; a folder that cannot be
// flushed afterwards is said, not failed: a retry would convert the result again.
TEST(ConversionFrame, AFolderThatCannotBeFlushedIsAWarningNotAFailure) {
  TempFolder folder;
  const std::string document = folder / "paper.tex";
  folder.Write("paper.tex", DocumentFor(Form::kToSW).input);
  SystemCallScript script;
  script.FailEvery(SystemCall::kSyncFolder, testing::system_error::kIo);
  const Warnings warnings = testing::Convert(Form::kToSW, document);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("I/O error 1117"), std::string::npos) << warnings[0];
  EXPECT_EQ(folder.Read("paper.tex"), DocumentFor(Form::kToSW).result);
  EXPECT_EQ(folder.Read("paper.~te"), DocumentFor(Form::kToSW).input);
}

}  // namespace
}  // namespace kirlat
