// The decoded text, its start made on the reader's thread and the rest on a thread of its own: the
// text of the decoding pass however it is read, the text before a failure and then the failure, and
// a decoding that stops within the queue's few blocks once its reader is gone, as when the merge's
// write fails.

#include "convert/passes/decoded_text.h"

#include <gtest/gtest.h>

#include <string>

#include <kirlat/convert.h>

#include "tests/convert/code_page_passes.h"
#include "tests/convert/pass_runner.h"
#include "tests/convert/system_call_script.h"
#include "tests/convert/system_errors.h"
#include "tests/support/documents.h"
#include "tests/convert/memory_document.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::Decoded;
using testing::MemoryDocument;
using testing::SystemCallScript;
using testing::TempFolder;

PieceDecoder Into1251() {
  return [](TextInput& input, DecodingRoom& room, DecodingSummary& summary) {
    return testing::DecodeInto(1251, input, room, summary);
  };
}

// All that Read gives, `size` bytes at a time, and what the end brought: "" or the failure's message.
std::pair<std::string, std::string> ReadWhole(DecodedText& decoded, std::size_t size) {
  std::string text(size, '\0'), whole;
  for (std::size_t count; (count = decoded.Read(text.data(), size)) != 0;) whole.append(text, 0, count);
  try {
    decoded.ThrowFailure();
  } catch (const std::exception& error) {
    return {whole, error.what()};
  }
  return {whole, ""};
}

// The text and what the decoding met, as the decoding pass into a file has them: of a document
// decoded wholly on the reader's thread, and of one whose text goes on past that, with a character
// that the code page lacks at its very end.
TEST(DecodedText, IsTheDecodingPassesTextHoweverItIsRead) {
  const std::string lost = "\\UNICODE{0x3B1} \\UNICODE{0x1F600}";
  for (const std::string& document :
       {std::string(), testing::SwDocument(100 << 10, 2) + lost, testing::SwDocument(3 << 20, 2) + lost}) {
    DecodingSummary expected;
    const std::string whole = testing::RunPass(
        [&](TextInput& in, TextOutput& out) { expected = DecodeEscapes(in, out, CodePage::ForNumber(1251)); },
        document);
    for (const std::size_t size :
         {DecodedText::kMinRead, std::size_t{1000}, DecodedText::kReadSize, std::size_t{1 << 20}}) {
      SCOPED_TRACE(std::to_string(size) + " bytes a read, a document of " + std::to_string(document.size()));
      MemoryDocument source(document);
      TextInput input([&](char* buffer, std::size_t count) { return source.Read(buffer, count); });
      DecodedText decoded(input, Into1251());
      const auto [text, failure] = ReadWhole(decoded, size);
      EXPECT_EQ(failure, "");
      EXPECT_TRUE(text == whole) << text.size() << " bytes";
      const DecodingSummary& summary = decoded.Summary();
      EXPECT_EQ(summary.escapes, expected.escapes);
      EXPECT_EQ(summary.lost, expected.lost);
      EXPECT_EQ(summary.firstLost.has_value(), expected.firstLost.has_value());
      if (summary.firstLost && expected.firstLost) {
        EXPECT_EQ(summary.firstLost->line, expected.firstLost->line);
      }
    }
  }
}

// The text before a failing escape, and then the failure, wherever the escape falls: in the start
// decoded on the reader's thread, at its end, or in the blocks of the other thread.
TEST(DecodedText, GivesTheTextBeforeAFailureAndThenTheFailure) {
  const std::string line(DecodedText::kBlockSize / 4 - 2, 'a');
  const std::size_t linesHere = DecodedText::kDecodedHere / DecodedText::kBlockSize * 4;
  for (const std::size_t lines : {std::size_t{0}, std::size_t{3}, linesHere - 1, linesHere, linesHere + 1,
                                  linesHere + 4, 3 * linesHere}) {
    std::string before;
    for (std::size_t i = 0; i < lines; ++i) before += line + "\r\n";
    before += "\\UNICODE{0x430}x";
    SCOPED_TRACE(std::to_string(before.size()) + " bytes before the escape");
    MemoryDocument source(before + "\\UNICODE{0x4g0} after\r\n" + line);
    TextInput input([&](char* buffer, std::size_t count) { return source.Read(buffer, count); });
    DecodedText decoded(input, Into1251());
    const auto [text, failure] = ReadWhole(decoded, DecodedText::kReadSize);
    EXPECT_TRUE(text == Decoded(1251, before)) << text.size() << " bytes";
    EXPECT_EQ(failure, "Line " + std::to_string(lines + 1) + ": '$4g0' is not a valid integer value");
  }
}

// A reader that goes after the first byte from the other thread: the decoding ends within the blocks
// it may fill ahead, and the document is not read to its end.
TEST(DecodedText, StopsWithinTheBlocksAheadOnceItsReaderIsGone) {
  MemoryDocument source(std::string(4 << 20, 'p'));
  {
    TextInput input([&](char* buffer, std::size_t count) { return source.Read(buffer, count); });
    DecodedText decoded(input, Into1251());
    std::string text(DecodedText::kReadSize, '\0');
    for (std::size_t read = 0, count; read <= DecodedText::kDecodedHere; read += count)
      ASSERT_NE(count = decoded.Read(text.data(), text.size()), 0u);
  }
  // Plain text decodes to itself: the start, the block read from the queue, the blocks ahead and the
  // one under way, of the document's reads.
  const std::size_t read = DecodedText::kDecodedHere + (DecodedText::kBlocks + 2) * DecodedText::kBlockSize;
  EXPECT_LE(source.reads, read / TextInput::kBufferSize + 3) << "of " << source.text.size() / TextInput::kBufferSize;
}

// The merge's first write fails, the disk being full: the decoding stops too, having read little
// more of the document than the merge had.
TEST(DecodedText, AFailedWriteOfTheMergeStopsTheDecoding) {
  TempFolder folder;
  const std::string document = folder / "paper.tex";
  const std::string sw = testing::SwDocument(32 << 20, 3);
  folder.Write("paper.tex", sw);
  std::size_t reads = 0, total = 0;
  {
    SystemCallScript script;
    ConvertFromSW(1251, true, document);
    for (const auto& call : script.Calls()) total += call.call == SystemCall::kRead && call.path == document;
  }
  folder.Write("paper.tex", sw);
  {
    SystemCallScript script(testing::CallFailure{SystemCall::kWrite, document, 1, testing::system_error::kDiskFull});
    EXPECT_THROW(ConvertFromSW(1251, true, document), IoError);
    EXPECT_TRUE(script.Failed());
    for (const auto& call : script.Calls()) reads += call.call == SystemCall::kRead && call.path == document;
  }
  EXPECT_EQ(folder.Read("paper.tex"), sw);
  EXPECT_LT(reads, total / 4) << "of " << total;
}

}  // namespace
}  // namespace kirlat
