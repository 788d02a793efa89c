// A power failure keeps only what reached the disk. The result's data must be there before any
// rename puts it in the document's place, and the folder's entries after the result has taken the
// document's name; otherwise the document's name can come back on an empty
// file while the only copy sits under the backup name, which the next conversion deletes.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "convert/files/file_names.h"
#include "frame_checks.h"
#include "system_call_script.h"
#include "system_errors.h"

namespace kirlat {
namespace {

using testing::Form;
using testing::SystemCallScript;
using testing::TempFolder;
constexpr auto kNone = SystemCallScript::kNone;

struct Recorded {
  TempFolder folder;
  std::string document, working, backup, directory;
  SystemCallScript script;

  explicit Recorded(Form form)
      : document(folder / "paper.tex"),
        working(folder / "tmp.tex"),
        backup(folder / "paper.~te"),
        directory(FolderOf(document)) {
    folder.Write("paper.tex", "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo \xC0\xE0%\r\nthree\r\n");
    folder.Write("paper.~te", "old\r\n");
    testing::Convert(form, document);
  }
  std::size_t At(SystemCall call, const std::string& path, int occurrence = 1) const {
    return script.IndexOf(call, path, occurrence);
  }
};

// The result, the working file itself in the plain form and the merged text in the merge form, is
// flushed after its last write and before it takes a name (B's); it swaps names with P after that,
// and the folder is flushed after that.
void ExpectResultFlushedBeforeTheRenamesAndTheFolderAfterThem(const Recorded& run, const std::string& result) {
  const std::size_t flush = run.At(SystemCall::kSync, result);
  const std::size_t named = run.At(SystemCall::kLink, run.backup);
  const std::size_t rename = run.At(SystemCall::kRename, run.document);
  const std::size_t folderFlush = run.At(SystemCall::kSyncFolder, run.directory);
  ASSERT_NE(flush, kNone) << "the result is never flushed";
  ASSERT_NE(named, kNone) << "the result never takes a name";
  ASSERT_NE(rename, kNone) << "the result and P never swap";
  ASSERT_NE(folderFlush, kNone) << "the folder is never flushed";
  EXPECT_LT(run.script.LastIndexOf(SystemCall::kWrite, result), flush);
  EXPECT_LT(flush, named);
  EXPECT_LT(named, rename);
  EXPECT_LT(rename, folderFlush);
  EXPECT_EQ(run.script.LastIndexOf(SystemCall::kRename, run.document), rename) << "P is renamed once";
}

TEST(FlushOrder, PlainFormFlushesTheWorkingFileBeforeTheRenamesAndTheFolderAfterThem) {
  for (const Form form : {Form::kFromSWPlain, Form::kToSW}) {
    SCOPED_TRACE(testing::FormName(form));
    const Recorded run(form);
    ExpectResultFlushedBeforeTheRenamesAndTheFolderAfterThem(run, run.working);
  }
}

TEST(FlushOrder, MergeFormFlushesTheResultBeforeTheRenamesAndTheFolderAfterThem) {
  const Recorded run(Form::kFromSWMerge);
  ExpectResultFlushedBeforeTheRenamesAndTheFolderAfterThem(run, run.document);
  // Every write of the result comes before the document is renamed: the result is whole by then.
  EXPECT_LT(run.script.LastIndexOf(SystemCall::kWrite, run.document), run.At(SystemCall::kRename, run.document));
}

// A result of many megabytes goes to the disk while it is being written, rather than all at the
// flush; that is a request the system may refuse without anything being lost.
TEST(FlushOrder, ALargeResultIsSentToTheDiskAsItIsWrittenAndARefusalLosesNothing) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows writes what it is given back to the disk on its own";
#endif
  std::string text;
  while (text.size() < (2 << 20)) text += "\xC0\xE0\xE1\xE2\xE3 \r\n";
  std::string converted;
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "the system refuses" : "the system takes the requests");
    TempFolder folder;
    folder.Write("paper.tex", text);
    const std::string working = folder / "tmp.tex";
    SystemCallScript script;
    if (refused) script.FailEvery(SystemCall::kStartWriteBack, testing::system_error::kIo);
    testing::Convert(Form::kToSW, folder / "paper.tex");
    const std::size_t request = script.IndexOf(SystemCall::kStartWriteBack, working);
    ASSERT_NE(request, kNone) << "the result waits for the flush";
    EXPECT_LT(request, script.LastIndexOf(SystemCall::kWrite, working)) << "requested only after the last write";
    EXPECT_LT(script.LastIndexOf(SystemCall::kStartWriteBack, working), script.IndexOf(SystemCall::kSync, working));
    EXPECT_EQ(folder.Read("paper.~te"), text);
    if (refused) {
      EXPECT_EQ(folder.Read("paper.tex"), converted);
    }
    converted = folder.Read("paper.tex");
  }
  EXPECT_GT(converted.size(), 9 * text.size());
}

}  // namespace
}  // namespace kirlat
