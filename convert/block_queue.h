#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

namespace kirlat {

// Bytes handed from one thread to another through memory, a block at a time, in the order they are
// written: a fixed number of blocks of one size, so that the memory stays the same whatever goes
// through. The writer fills the free blocks, the reader reads the filled ones and gives them back.
// A side that finds nothing to do waits until half the blocks are ready for it (or the writer
// ends, or the reader stops), so that one wake-up serves several blocks, and the other side still
// has blocks to go on with while it wakes.
class BlockQueue {
 public:
  // `blocks` at least 2.
  BlockQueue(std::size_t blocks, std::size_t blockSize);
  BlockQueue(const BlockQueue&) = delete;
  BlockQueue& operator=(const BlockQueue&) = delete;

  // The writer's side. The next free block, once there is one; empty once the reader has stopped.
  std::span<char> NextFree();
  // Hands the first `used` bytes (at least one) of the block that NextFree gave to the reader.
  void Fill(std::size_t used);
  // No block follows: the bytes have ended, or failed with `failure`.
  void End(std::exception_ptr failure = nullptr);

  // The reader's side. The bytes of the next filled block, once there is one; empty once the
  // writer has ended and every block before its end has been read.
  std::string_view NextFilled();
  // Gives back the block that NextFilled gave, read.
  void GiveBack();
  // Takes no more blocks: the writer's wait, and its next NextFree, end at once.
  void Stop();
  // The writer's failure, once NextFilled has come up empty; none where the bytes simply ended.
  std::exception_ptr Failure();

 private:
  std::size_t Ready() const { return filled_ - givenBack_; }  // filled and not yet given back
  std::size_t Free() const { return blocks_ - Ready(); }
  char* Block(std::size_t number) const { return memory_.get() + number % blocks_ * blockSize_; }

  const std::size_t blocks_;
  const std::size_t blockSize_;
  const std::unique_ptr<char[]> memory_;
  const std::unique_ptr<std::size_t[]> used_;  // of each block, as filled

  std::mutex mutex_;
  std::condition_variable writerWakes_;
  std::condition_variable readerWakes_;
  // Blocks counted from the first: those filled, and those given back; the writer fills block
  // `filled_` next, and the reader reads block `givenBack_`.
  std::size_t filled_ = 0;
  std::size_t givenBack_ = 0;
  bool writerWaits_ = false;
  bool readerWaits_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

}  // namespace kirlat
