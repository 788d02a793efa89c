// What each failing step of a conversion leaves on disk: the step is made to fail through the
// system call seam, and the test checks the message, the document P, the backup B and the working
// file W byte for byte, and that nothing stays open. Whatever fails, the previous content survives
// under P or B.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "convert/files/file_names.h"
#include "convert/text/text_output.h"
#include "frame_checks.h"
#include "tests/support/documents.h"
#include "system_call_script.h"
#include "system_errors.h"

namespace kirlat {
namespace {

using testing::CallFailure;
using testing::Form;
using testing::SystemCallScript;
using testing::TempFolder;
using namespace testing::system_error;

// Large enough for several reads and writes of the buffers' sizes in every pass (the decoded text
// is a tenth of the document: three output blocks), and with lines ending in blanks and "%" for
// the merge pass to join, so that every pass leaves bytes of its own.
std::string SwDocument() { return testing::SwDocument(30 * TextOutput::kFileBlockSize, 1); }
std::string RussianTexDocument() { return testing::RussianTexDocument(200 << 10, 1); }

const std::string kOldBackup = "the backup of an earlier conversion\r\n";

// The input of each form, and what its two passes make of it when nothing fails.
struct Expected {
  std::string input;
  std::string firstPass;
  std::string result;
};

std::string ConvertedCopy(Form form, const std::string& input) {
  TempFolder folder;
  folder.Write("paper.tex", input);
  testing::Convert(form, folder / "paper.tex");
  return folder.Read("paper.tex");
}

const Expected& ExpectedFor(Form form) {
  static const std::map<Form, Expected> expected = [] {
    const std::string sw = SwDocument();
    const std::string tex = RussianTexDocument();
    const std::string decoded = ConvertedCopy(Form::kFromSWPlain, sw);
    return std::map<Form, Expected>{
        {Form::kFromSWPlain, {sw, decoded, decoded}},
        {Form::kFromSWMerge, {sw, decoded, ConvertedCopy(Form::kFromSWMerge, sw)}},
        {Form::kToSW, {tex, ConvertedCopy(Form::kToSW, tex), ConvertedCopy(Form::kToSW, tex)}},
    };
  }();
  return expected.at(form);
}

enum class Name { kDocument, kWorking, kBackup, kFolder };

// What a file holds afterwards.
enum class Holds {
  kNothing,          // the file does not exist
  kInput,            // the document's content before the conversion
  kOldBackup,        // the backup that was there before
  kEmpty,            // exists, empty: the failure came before the first write
  kPartOfFirstPass,  // a part, from the start, of the first pass's result, and not all of it
  kFirstPass,        // the whole result of the first pass
  kPartOfResult,     // a part, from the start, of the final result, and not all of it
  kResult,           // the whole final result
};

struct FailureRow {
  const char* step;
  SystemCall call;
  Name on;
  int occurrence;
  int error;
  bool oldBackup;       // a backup of an earlier conversion is there at the start
  const char* message;  // empty: the conversion succeeds
  Holds document;
  Holds backup;
  Holds working;
};

void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.step; }

// The first pass and the replacement, shared by every form. W, the working file, has no name: it
// is named tmp.tex only after a failure that leaves its content worth keeping.
const std::vector<FailureRow> kFirstPassRows = {
    {"opening P", SystemCall::kOpen, Name::kDocument, 1, kAccessDenied, true, "File access denied",
     Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"opening P, missing a moment: another run between its renames", SystemCall::kOpen, Name::kDocument, 1,
     kNotFound, false, "I/O error 32",
     Holds::kInput, Holds::kNothing, Holds::kNothing},
    {"locking P, held by another", SystemCall::kLock, Name::kDocument, 1, kLockHeld, true, "I/O error 32",
     Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"first pass, the first read", SystemCall::kRead, Name::kDocument, 1, kIo, true, "I/O error 1117",
     Holds::kInput, Holds::kOldBackup, Holds::kEmpty},
    {"first pass, a later read", SystemCall::kRead, Name::kDocument, 3, kIo, true, "I/O error 1117",
     Holds::kInput, Holds::kOldBackup, Holds::kPartOfFirstPass},
    {"closing P at the end: the result has its name already", SystemCall::kClose, Name::kDocument, 1, kIo, true,
     "", Holds::kResult, Holds::kInput, Holds::kNothing},
    {"deleting the old backup: not reported, the backup then replaced in one step", SystemCall::kDelete,
     Name::kBackup, 1, kAccessDenied, true, "", Holds::kResult, Holds::kInput, Holds::kNothing},
    {"P's file taking B's name", SystemCall::kLink, Name::kBackup, 1, kIo, true, "I/O error 1117",
     Holds::kInput, Holds::kNothing, Holds::kFirstPass},
    {"P's file taking B's name: another file there meanwhile, replaced in one step", SystemCall::kLink,
     Name::kBackup, 1, kExists, true, "", Holds::kResult, Holds::kInput, Holds::kNothing},
    {"P's file taking B's name where the file system has no second names: renames instead", SystemCall::kLink,
     Name::kBackup, 1, kNoSecondNames, true, "", Holds::kResult, Holds::kInput, Holds::kNothing},
    {"the result taking P's name", SystemCall::kRename, Name::kDocument, 1, kIo, true, "I/O error 1117",
     Holds::kInput, Holds::kInput, Holds::kFirstPass},
    {"the result taking P's name, no old backup", SystemCall::kRename, Name::kDocument, 1, kIo, false,
     "I/O error 1117", Holds::kInput, Holds::kInput, Holds::kFirstPass},
    {"flushing the folder at the end: only a warning", SystemCall::kSyncFolder, Name::kFolder, 1, kIo, true, "",
     Holds::kResult, Holds::kInput, Holds::kNothing},
};

std::vector<FailureRow> Joined(std::vector<FailureRow> rows, std::initializer_list<FailureRow> more) {
  rows.insert(rows.end(), more);
  return rows;
}

// ConvertToSW and ConvertFromSW without merging: the working file, flushed, takes the document's
// name, once the document's file has the backup's name too.
const std::vector<FailureRow> kPlainFormRows = Joined(kFirstPassRows, {
    {"creating W", SystemCall::kCreateUnnamed, Name::kWorking, 1, kAccessDenied, true, "File access denied",
     Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"first pass, the first write: disk full", SystemCall::kWrite, Name::kWorking, 1, kDiskFull, true,
     "I/O error 112", Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"first pass, a later write: file too large", SystemCall::kWrite, Name::kWorking, 2, kFileTooLarge, true,
     "I/O error 112", Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"closing W: the flush to the disk", SystemCall::kSync, Name::kWorking, 1, kIo, true, "I/O error 1117",
     Holds::kInput, Holds::kOldBackup, Holds::kFirstPass},
    {"closing W: the flush, disk full", SystemCall::kSync, Name::kWorking, 1, kDiskFull, true, "I/O error 112",
     Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"giving W the input's permissions", SystemCall::kSetMode, Name::kWorking, 1, kNotPermitted, true,
     "File access denied", Holds::kInput, Holds::kOldBackup, Holds::kFirstPass},
    {"no failure", SystemCall::kOpen, Name::kDocument, 0, 0, true, "", Holds::kResult, Holds::kInput,
     Holds::kNothing},
});

// ConvertFromSW with merging: one pass decodes and merges into the result, which has no name until
// it is whole and flushed; only then does the document's file take the backup's name. A failure
// before that leaves the document and its old backup as they were. W is
// made only after a failure that leaves the decoded text worth keeping: the first pass's text of
// the part of P read before it ("the first pass" below is that decoding).
const std::vector<FailureRow> kMergeFormRows = Joined(kFirstPassRows, {
    {"creating the result, before anything is read", SystemCall::kCreateUnnamed, Name::kDocument, 1, kAccessDenied, true,
     "File access denied", Holds::kInput, Holds::kOldBackup, Holds::kNothing},
#if !defined(_WIN32)
    {"creating the result where the file system has no unnamed files: made under a hidden name",
     SystemCall::kCreateUnnamed, Name::kDocument, 1, EOPNOTSUPP, true, "", Holds::kResult, Holds::kInput,
     Holds::kNothing},
#endif
    {"a later write of the result: the decoded text of what was read goes to W", SystemCall::kWrite,
     Name::kDocument, 2, kIo, true, "I/O error 1117", Holds::kInput, Holds::kOldBackup, Holds::kPartOfFirstPass},
    {"second pass, the first write: disk full", SystemCall::kWrite, Name::kDocument, 1, kDiskFull, true,
     "I/O error 112", Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"second pass, a later write: disk full", SystemCall::kWrite, Name::kDocument, 2, kDiskFull, true,
     "I/O error 112", Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"second pass, the result's flush to the disk", SystemCall::kSync, Name::kDocument, 1, kDiskFull, true,
     "I/O error 112", Holds::kInput, Holds::kOldBackup, Holds::kNothing},
    {"giving the result the input's permissions", SystemCall::kSetMode, Name::kDocument, 1, kNotPermitted, true,
     "File access denied", Holds::kInput, Holds::kOldBackup, Holds::kFirstPass},
    {"no failure", SystemCall::kOpen, Name::kDocument, 0, 0, true, "", Holds::kResult, Holds::kInput,
     Holds::kNothing},
});

void ExpectHolds(const TempFolder& folder, const std::string& name, Holds holds, const Expected& expected) {
  SCOPED_TRACE(name);
  if (holds == Holds::kNothing) {
    EXPECT_FALSE(folder.Exists(name));
    return;
  }
  ASSERT_TRUE(folder.Exists(name));
  const std::string content = folder.Read(name);
  // Parts are compared with the whole result byte for byte, but not printed: they are long.
  const auto isPartOf = [&](const std::string& whole) {
    return content.size() < whole.size() && whole.compare(0, content.size(), content) == 0;
  };
  switch (holds) {
    case Holds::kNothing: break;
    case Holds::kInput: EXPECT_TRUE(content == expected.input); break;
    case Holds::kOldBackup: EXPECT_EQ(content, kOldBackup); break;
    case Holds::kEmpty: EXPECT_EQ(content.size(), 0u); break;
    case Holds::kPartOfFirstPass: EXPECT_TRUE(isPartOf(expected.firstPass)) << content.size() << " bytes"; break;
    case Holds::kFirstPass: EXPECT_TRUE(content == expected.firstPass) << content.size() << " bytes"; break;
    case Holds::kPartOfResult: EXPECT_TRUE(isPartOf(expected.result)) << content.size() << " bytes"; break;
    case Holds::kResult: EXPECT_TRUE(content == expected.result) << content.size() << " bytes"; break;
  }
}

void RunRow(Form form, const FailureRow& row) {
  SCOPED_TRACE(testing::FormName(form));
  const Expected& expected = ExpectedFor(form);
  TempFolder folder;
  const std::string document = folder / "paper.tex";
  folder.Write("paper.tex", expected.input);
  if (row.oldBackup) folder.Write("paper.~te", kOldBackup);
  const std::map<Name, std::string> paths = {{Name::kDocument, document},
                                             {Name::kWorking, folder / "tmp.tex"},
                                             {Name::kBackup, folder / "paper.~te"},
                                             {Name::kFolder, FolderOf(document)}};

  std::string message;
  {
    SystemCallScript script(CallFailure{row.call, paths.at(row.on), row.occurrence, row.error});
    message = testing::ConversionMessage(form, document);
    EXPECT_EQ(script.Failed(), row.occurrence > 0) << "the step to fail was not reached";
  }
  EXPECT_EQ(message, row.message);
  ExpectHolds(folder, "paper.tex", row.document, expected);
  ExpectHolds(folder, "paper.~te", row.backup, expected);
  ExpectHolds(folder, "tmp.tex", row.working, expected);
  EXPECT_LE(folder.Names().size(), 3u) << "no other file may appear";
  testing::ExpectNothingHeldIn(folder, {"paper.tex", "paper.~te", "tmp.tex"});

  // Nothing of the failed conversion stands in the way of the next one in the folder.
  folder.Write("other.tex", expected.input);
  EXPECT_EQ(testing::ConversionMessage(form, folder / "other.tex"), "");
  EXPECT_TRUE(folder.Read("other.tex") == expected.result);
}

class PlainForm : public ::testing::TestWithParam<FailureRow> {};
class MergeForm : public ::testing::TestWithParam<FailureRow> {};

TEST_P(PlainForm, FromSW) { RunRow(Form::kFromSWPlain, GetParam()); }
TEST_P(PlainForm, ToSW) { RunRow(Form::kToSW, GetParam()); }
TEST_P(MergeForm, FromSW) { RunRow(Form::kFromSWMerge, GetParam()); }

std::string RowName(const ::testing::TestParamInfo<FailureRow>& info) {
  std::string name;
  for (const char* c = info.param.step; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(FailingStep, PlainForm, ::testing::ValuesIn(kPlainFormRows), RowName);
INSTANTIATE_TEST_SUITE_P(FailingStep, MergeForm, ::testing::ValuesIn(kMergeFormRows), RowName);

// An escape whose digits are no number stops the decoding pass: nothing is moved or deleted, and W
// holds the decoded text before the escape's backslash.
TEST(NumberFormatErrorRow, LeavesTheInputAndTheBackupAndTheTextBeforeTheEscape) {
  for (const Form form : {Form::kFromSWPlain, Form::kFromSWMerge}) {
    SCOPED_TRACE(testing::FormName(form));
    TempFolder folder;
    const std::string input = "Text \\UNICODE{0x414}\\UNICODE{0x430}\r\nx\\UNICODE{0x4g0} and more text\r\n";
    folder.Write("paper.tex", input);
    folder.Write("paper.~te", kOldBackup);
    EXPECT_EQ(testing::ConversionMessage(form, folder / "paper.tex"), "Line 2: '$4g0' is not a valid integer value");
    EXPECT_EQ(folder.Read("paper.tex"), input);
    EXPECT_EQ(folder.Read("paper.~te"), kOldBackup);
    EXPECT_EQ(folder.Read("tmp.tex"), "Text \xC4\xE0\r\nx");
    EXPECT_EQ(folder.Names().size(), 3u);
    testing::ExpectNothingHeldIn(folder, {"paper.tex", "paper.~te", "tmp.tex"});
  }
}

}  // namespace
}  // namespace kirlat
