#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "convert/files/file.h"

namespace kirlat {

// A byte text written to a file, buffered; the file ends up holding exactly the bytes put, in order.
// It is written in whole blocks, each at an offset that is a multiple of the block, and only the
// last one short: the system takes such writes at about two thirds of the cost of writes that
// straddle its pages. A file's blocks are of kFileBlockSize bytes: 256 KiB rather than 64 cost the
// system a tenth less for the gigabyte that tosw may write. A sink, which is read from memory
// straight away, takes blocks of kSinkBlockSize, so that its memory stays small.
class TextOutput {
 public:
  static constexpr std::size_t kFileBlockSize = 256 * 1024;
  static constexpr std::size_t kSinkBlockSize = 64 * 1024;
  static constexpr std::size_t kMaxReserve = 16 * 1024;

  // Where the bytes go where they are not a file's: a function that takes them all.
  using Sink = std::function<void(const char* data, std::size_t size)>;

  explicit TextOutput(File& file);
  explicit TextOutput(Sink sink);

  void PutChar(char byte) {
    if (size_ == capacity_) WriteBlock();
    buffer_[size_++] = byte;
  }
  void PutText(std::string_view text);
  void PutLine(std::string_view text);

  // Room for `count` bytes (at most kMaxReserve) written straight into the buffer, for passes that
  // write many small pieces; Commit then appends the first `used` of them.
  char* Reserve(std::size_t count) {
    assert(count <= kMaxReserve);
    if (capacity_ - size_ < count) WriteBlock();
    return buffer_.get() + size_;
  }
  void Commit(std::size_t used) {
    assert(size_ + used <= capacity_);
    size_ += used;
  }

  // Writes in blocks of kSinkBlockSize from now on, for a pass whose output is a small part of its
  // input (the merged text is a tenth of the SW document): the buffer's memory that is touched is
  // then that of a small block. Only before anything has been put.
  void UseSmallBlocks();

  // Writes what is still buffered and makes the data durable: a result is renamed over a user's
  // document only once it is on the disk. The file itself stays open (and locked) for the caller.
  // Only for an output to a file.
  void Close();

  // Writes what is buffered, so that the file holds everything put so far.
  void Flush();

 private:

  // Writes the first block, at least that much being buffered, and keeps the rest.
  void WriteBlock();

  File* file_;  // none for an output to a sink
  Sink sink_;
  std::size_t block_;
  std::size_t capacity_;  // a block and the room that a Reserve may need beyond it
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

}  // namespace kirlat
