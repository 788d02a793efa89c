/*
 * Moves and destroys File objects so that a handle has one owner: a moved-from File holds
 * kNoHandle, and its destructor closes nothing.
 */
#include "convert/files/file.h"

#include <utility>

namespace kirlat {

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      path_(std::move(other.path_)),
      written_(std::exchange(other.written_, 0)),
      writtenBack_(std::exchange(other.writtenBack_, 0)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Release reports no failure, so a close whose outcome matters must go through Close() first.
    if (IsOpen()) Release(handle_);
    handle_ = std::exchange(other.handle_, kNoHandle);
    path_ = std::move(other.path_);
    written_ = std::exchange(other.written_, 0);
    writtenBack_ = std::exchange(other.writtenBack_, 0);
  }
  return *this;
}

File::~File() {
  if (IsOpen()) Release(handle_);
}

}  // namespace kirlat
