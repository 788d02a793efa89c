/*
 * Two running counts, guarded by one mutex, say which blocks belong to which side, so the bytes
 * themselves are written and read without the lock. Each side asks for a block, works on it, then
 * reports it done, which moves its count by one. End and Stop release the other side's wait.
 */
#include "convert/block_queue.h"

#include <cassert>
#include <utility>

namespace kirlat {

BlockQueue::BlockQueue(std::size_t blocks, std::size_t blockSize)
    : blocks_(blocks),
      blockSize_(blockSize),
      memory_(new char[blocks * blockSize]),
      used_(new std::size_t[blocks]) {
  // With one block, half would round down to 0 and a wait would end with nothing ready.
  assert(blocks >= 2);
}

std::span<char> BlockQueue::NextFree() {
  std::unique_lock lock(mutex_);
  if (Free() == 0 && !stopped_) {
    writerWaits_ = true;
    writerWakes_.wait(lock, [this] { return Free() >= blocks_ / 2 || stopped_; });
    writerWaits_ = false;
  }
  if (stopped_) return {};
  return {Block(filled_), blockSize_};
}

void BlockQueue::Fill(std::size_t used) {
  assert(used > 0 && used <= blockSize_);
  std::unique_lock lock(mutex_);
  used_[filled_ % blocks_] = used;
  ++filled_;
  // With 8 blocks, a waiting reader is woken from the fourth filled block on.
  const bool wake = readerWaits_ && Ready() >= blocks_ / 2;
  lock.unlock();
  if (wake) readerWakes_.notify_one();
}

void BlockQueue::End(std::exception_ptr failure) {
  std::unique_lock lock(mutex_);
  ended_ = true;
  failure_ = std::move(failure);
  const bool wake = readerWaits_;
  lock.unlock();
  if (wake) readerWakes_.notify_one();
}

std::string_view BlockQueue::NextFilled() {
  std::unique_lock lock(mutex_);
  if (Ready() == 0 && !ended_) {
    readerWaits_ = true;
    readerWakes_.wait(lock, [this] { return Ready() >= blocks_ / 2 || ended_; });
    readerWaits_ = false;
  }
  // Tests the count, not `ended_`, so blocks filled before End are still read.
  if (Ready() == 0) return {};
  return {Block(givenBack_), used_[givenBack_ % blocks_]};
}

void BlockQueue::GiveBack() {
  std::unique_lock lock(mutex_);
  assert(Ready() > 0);
  ++givenBack_;
  const bool wake = writerWaits_ && Free() >= blocks_ / 2;
  lock.unlock();
  if (wake) writerWakes_.notify_one();
}

void BlockQueue::Stop() {
  std::unique_lock lock(mutex_);
  stopped_ = true;
  const bool wake = writerWaits_;
  lock.unlock();
  if (wake) writerWakes_.notify_one();
}

std::exception_ptr BlockQueue::Failure() {
  const std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace kirlat
