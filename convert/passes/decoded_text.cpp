/*
 * Read runs the decoder itself until kDecodedHere bytes are made, then starts a thread that fills
 * the queue's blocks, and copies from those. From then on the decoder runs on that thread alone. A
 * failure on either thread is kept as an exception pointer, so that the text before it is read
 * first and ThrowFailure raises it afterwards.
 */
#include "convert/passes/decoded_text.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace kirlat {

DecodedText::DecodedText(TextInput& document, PieceDecoder decoder)
    : document_(document), decoder_(std::move(decoder)) {}

// The decoding that waits for room ends at once; then its end is waited for.
DecodedText::~DecodedText() {
  if (queue_) queue_->Stop();
}

std::size_t DecodedText::Read(char* buffer, std::size_t size) {
  assert(size >= kMinRead);
  if (endedHere_) return 0;
  // The count is checked before a read, so the last one here may pass kDecodedHere by nearly its
  // whole size.
  if (!decoding_ && decodedHere_ < kDecodedHere) return ReadDecodedHere(buffer, size);
  if (!decoding_) {
    // The queue comes first, for Decode uses it as soon as the thread runs.
    queue_.emplace(kBlocks, kBlockSize);
    decoding_.emplace([this] { Decode(); });
  }
  return ReadFromTheQueue(buffer, size);
}

std::size_t DecodedText::ReadDecodedHere(char* buffer, std::size_t size) {
  DecodingRoom room{buffer, buffer + size};
  try {
    const std::size_t count = decoder_(document_, room, summary_);
    decodedHere_ += count;
    endedHere_ = count == 0;
    return count;
  } catch (...) {
    failureHere_ = std::current_exception();
    endedHere_ = true;
    return static_cast<std::size_t>(room.at - buffer);  // the text before the failure
  }
}

std::size_t DecodedText::ReadFromTheQueue(char* buffer, std::size_t size) {
  if (unread_.empty() && (unread_ = queue_->NextFilled()).empty()) return 0;
  const std::size_t count = std::min(size, unread_.size());
  std::memcpy(buffer, unread_.data(), count);
  unread_.remove_prefix(count);
  // A block of 16,000 bytes read 10,000 at a time gives 10,000, then 6,000, and goes back only
  // then, since unread_ points into it.
  if (unread_.empty()) queue_->GiveBack();
  return count;
}

void DecodedText::ThrowFailure() {
  if (failureHere_) std::rethrow_exception(failureHere_);
  if (!queue_) return;
  if (const std::exception_ptr failure = queue_->Failure()) std::rethrow_exception(failure);
}

void DecodedText::Decode() noexcept {
  BlockQueue& queue = *queue_;
  try {
    for (std::span<char> block; !(block = queue.NextFree()).empty();) {
      DecodingRoom room{block.data(), block.data() + block.size()};
      const auto handOver = [&] {
        if (room.at != block.data()) queue.Fill(static_cast<std::size_t>(room.at - block.data()));
      };
      try {
        if (decoder_(document_, room, summary_) == 0) return queue.End();
      } catch (...) {
        handOver();  // the text before the failure, which a stream's merge writes
        throw;
      }
      handOver();
    }
  } catch (...) {
    // Nothing may leave a noexcept function, so the failure travels through the queue, behind the
    // text handed over before it.
    queue.End(std::current_exception());
  }
}

}  // namespace kirlat
