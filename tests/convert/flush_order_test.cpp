// A power failure keeps only what reached the disk. The working file's data must be there before
// any rename puts it in the document's place, and the folder's entries after the last rename (or,
// merging, after the result is closed); otherwise the document's name can come back on an empty
// file while the only copy sits under the backup name, which the next conversion deletes.

#include <gtest/gtest.h>

#include <string>

#include "convert/file_names.h"
#include "frame_checks.h"
#include "system_call_script.h"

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

// In every form the working file is flushed after its last write and before P is renamed to B.
void ExpectWorkingFileFlushedBeforeTheRenames(const Recorded& run) {
  const std::size_t flush = run.At(SystemCall::kSync, run.working);
  ASSERT_NE(flush, kNone) << "the working file is never flushed";
  EXPECT_LT(run.script.LastIndexOf(SystemCall::kWrite, run.working), flush);
  EXPECT_LT(flush, run.At(SystemCall::kRename, run.document));
}

TEST(FlushOrder, PlainFormFlushesTheWorkingFileBeforeTheRenamesAndTheFolderAfterThem) {
  for (const Form form : {Form::kFromSWPlain, Form::kToSW}) {
    SCOPED_TRACE(testing::FormName(form));
    const Recorded run(form);
    ExpectWorkingFileFlushedBeforeTheRenames(run);
    const std::size_t lastRename = run.At(SystemCall::kRename, run.working);
    const std::size_t folderFlush = run.At(SystemCall::kSyncFolder, run.directory);
    ASSERT_NE(lastRename, kNone);
    ASSERT_NE(folderFlush, kNone) << "the folder is never flushed";
    EXPECT_LT(run.At(SystemCall::kRename, run.document), lastRename);
    EXPECT_LT(lastRename, folderFlush);
    EXPECT_EQ(run.script.LastIndexOf(SystemCall::kRename, run.document), run.At(SystemCall::kRename, run.document));
  }
}

TEST(FlushOrder, MergeFormFlushesTheResultAndThenTheFolderAfterTheResultIsClosed) {
  const Recorded run(Form::kFromSWMerge);
  ExpectWorkingFileFlushedBeforeTheRenames(run);
  const std::size_t rename = run.At(SystemCall::kRename, run.document);
  const std::size_t resultFlush = run.At(SystemCall::kSync, run.document);
  const std::size_t resultClosed = run.At(SystemCall::kClose, run.document, 2);  // the first closes the input
  const std::size_t folderFlush = run.At(SystemCall::kSyncFolder, run.directory);
  ASSERT_NE(resultFlush, kNone) << "the merged result is never flushed";
  ASSERT_NE(resultClosed, kNone);
  ASSERT_NE(folderFlush, kNone) << "the folder is never flushed";
  EXPECT_LT(rename, run.script.IndexOf(SystemCall::kWrite, run.document));
  EXPECT_LT(run.script.LastIndexOf(SystemCall::kWrite, run.document), resultFlush);
  EXPECT_LT(resultFlush, resultClosed);
  EXPECT_LT(resultClosed, folderFlush);
  EXPECT_EQ(run.At(SystemCall::kRename, run.working), kNone) << "merging renames nothing but the document";
}

}  // namespace
}  // namespace kirlat
