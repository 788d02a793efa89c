// The queue between the decoding thread and the merge: the bytes in the order written, whoever
// waits for whom; the writer's end or failure after the blocks before it; the writer never more
// than the queue's blocks ahead; and a reader that stops ends a writer that waits.

#include "convert/block_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace kirlat {
namespace {

constexpr std::size_t kBlocks = 4;
constexpr std::size_t kBlockSize = 64;

// The byte at `offset` of the text the writers write: a block put in the wrong place shows.
char ByteAt(std::size_t offset) { return static_cast<char>('a' + offset * 7 % 26 + offset / 26 % 3); }

// Writes `size` bytes in blocks of every fill, from one byte to a whole block, pausing now and then
// so that the reader finds the queue empty at times; ends with `failure`, none for a plain end.
void Write(BlockQueue& queue, std::size_t size, std::exception_ptr failure, std::chrono::microseconds pause) {
  for (std::size_t written = 0, round = 0; written < size; ++round) {
    const std::span<char> block = queue.NextFree();
    ASSERT_EQ(block.size(), kBlockSize);
    const std::size_t used = std::min(size - written, 1 + round * 5 % kBlockSize);
    for (std::size_t i = 0; i < used; ++i) block[i] = ByteAt(written + i);
    queue.Fill(used);
    written += used;
    if (round % 7 == 0) std::this_thread::sleep_for(pause);
  }
  queue.End(failure);
}

// Reads to the end, pausing now and then so that the writer finds the queue full at times.
std::string ReadAll(BlockQueue& queue, std::chrono::microseconds pause) {
  std::string text;
  for (std::string_view block; !(block = queue.NextFilled()).empty(); queue.GiveBack()) {
    text += block;
    if (text.size() % 5 == 0) std::this_thread::sleep_for(pause);
  }
  return text;
}

std::string Expected(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = ByteAt(i);
  return text;
}

TEST(BlockQueue, GivesTheBytesInTheOrderWrittenWhicheverSideWaits) {
  using std::chrono::microseconds;
  struct Case {
    const char* name;
    microseconds writerPause, readerPause;
  };
  const Case cases[] = {{"neither pauses", microseconds(0), microseconds(0)},
                        {"the writer is slower", microseconds(200), microseconds(0)},
                        {"the reader is slower", microseconds(0), microseconds(200)}};
  for (const Case& c : cases)
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kBlockSize, std::size_t{20000}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size) + " bytes");
      BlockQueue queue(kBlocks, kBlockSize);
      std::thread writer([&] { Write(queue, size, nullptr, c.writerPause); });
      const std::string text = ReadAll(queue, c.readerPause);
      writer.join();
      EXPECT_TRUE(text == Expected(size)) << text.size() << " bytes read";
      EXPECT_FALSE(queue.Failure());
      EXPECT_TRUE(queue.NextFilled().empty()) << "an end stays the end";
    }
}

TEST(BlockQueue, AFailureComesAfterTheBlocksWrittenBeforeIt) {
  BlockQueue queue(kBlocks, kBlockSize);
  const std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("broken"));
  std::thread writer([&] { Write(queue, 5000, failure, std::chrono::microseconds(50)); });
  const std::string text = ReadAll(queue, std::chrono::microseconds(0));
  writer.join();
  EXPECT_TRUE(text == Expected(5000));
  ASSERT_TRUE(queue.Failure());
  EXPECT_THROW(std::rethrow_exception(queue.Failure()), std::runtime_error);
}

// A reader that takes nothing, and then stops: the writer has filled every block and no more, and
// its wait for a free one ends, as does any later call.
TEST(BlockQueue, TheWriterIsNeverMoreThanTheBlocksAheadAndAStopEndsItsWait) {
  BlockQueue queue(kBlocks, kBlockSize);
  std::size_t filled = 0;
  std::thread writer([&] {
    for (std::span<char> block; !(block = queue.NextFree()).empty(); ++filled) {
      std::memset(block.data(), 'x', block.size());
      queue.Fill(block.size());
    }
    EXPECT_TRUE(queue.NextFree().empty());
  });
  EXPECT_FALSE(queue.NextFilled().empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for the writer to go too far
  queue.Stop();
  writer.join();
  EXPECT_LE(filled, kBlocks);
}

}  // namespace
}  // namespace kirlat
