#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "file.h"

namespace kirlat {

// A byte text written to a file, buffered; the file ends up holding exactly the bytes put, in order.
// It is written in whole blocks of kBufferSize bytes, each at an offset that is a multiple of the
// block, and only the last one short: the system takes such writes at about two thirds of the cost
// of writes that straddle its pages.
class TextOutput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr std::size_t kMaxReserve = 16 * 1024;

  // Where the bytes go where they are not a file's: a function that takes them all.
  using Sink = std::function<void(const char* data, std::size_t size)>;

  explicit TextOutput(File& file);
  explicit TextOutput(Sink sink);

  void PutChar(char byte) {
    if (size_ == kCapacity) WriteBlock();
    buffer_[size_++] = byte;
  }
  void PutText(std::string_view text);
  void PutLine(std::string_view text);

  // Room for `count` bytes (at most kMaxReserve) written straight into the buffer, for passes that
  // write many small pieces; Commit then appends the first `used` of them.
  char* Reserve(std::size_t count) {
    assert(count <= kMaxReserve);
    if (kCapacity - size_ < count) WriteBlock();
    return buffer_.get() + size_;
  }
  void Commit(std::size_t used) {
    assert(size_ + used <= kCapacity);
    size_ += used;
  }

  // Writes what is still buffered and makes the data durable: a result is renamed over a user's
  // document only once it is on the disk. The file itself stays open (and locked) for the caller.
  // Only for an output to a file.
  void Close();

  // Writes what is buffered, so that the file holds everything put so far.
  void Flush();

 private:
  // A block and the room that a Reserve may need beyond it.
  static constexpr std::size_t kCapacity = kBufferSize + kMaxReserve;

  // Writes the first block, at least that much being buffered, and keeps the rest.
  void WriteBlock();

  File* file_;  // none for an output to a sink
  Sink sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

}  // namespace kirlat
