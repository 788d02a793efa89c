#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "convert/files/file_status.h"

namespace kirlat {

// What the system knows an open file by: a descriptor, or on Windows a HANDLE's value.
#if defined(_WIN32)
using NativeHandle = std::intptr_t;
#else
using NativeHandle = int;
#endif

// An open file that knows its path, closes itself, and turns every failing call into an IoError.
// Each call goes through the system call seam, so a test can fail any one of them. The calls that
// only one system has (locks, second names, owners) are the platform's own, on Native().
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // The existing file at `path`, to read from its first byte.
  static File OpenToRead(const std::string& path);
  // The file at `path`, made or emptied, to write; private to the user where it is made.
  static File OpenToWrite(const std::string& path);
  // Our own handle on an open descriptor that the caller keeps (standard input, say), named
  // `name` in messages; closing ours leaves the caller's open. One that is not open is error 6.
  static File Duplicate(int descriptor, const std::string& name);

  // Takes over a handle of the platform's making.
  File(NativeHandle handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  bool IsOpen() const { return handle_ != kNoHandle; }
  const std::string& Path() const { return path_; }
  NativeHandle Native() const { return handle_; }

  FileStatus Status() const;
  // Fewer bytes than asked only at the end of the file; 0 there.
  std::size_t Read(char* buffer, std::size_t size);
  // As Read, from `offset` on, leaving the position where it is.
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size);
  void WriteAll(const char* data, std::size_t size);
  // Back to the first byte, to read again what was written.
  void Rewind();
  // The content on the disk: a result takes a document's name only once it is there.
  void DataSync();
  // Releases the handle even when the close fails, and then throws; nothing where it is closed.
  void Close();

  // As INVALID_HANDLE_VALUE is on Windows.
  static constexpr NativeHandle kNoHandle = -1;

 private:
  [[noreturn]] void Fail(int error) const;
  void StartWriteBack();
  // Closes a handle the File no longer needs, whatever the outcome: a destructor or a move.
  static void Release(NativeHandle handle) noexcept;

  // Bytes written between requests that the system start writing them to the disk.
  static constexpr std::uint64_t kWriteBackStep = 8 << 20;

  NativeHandle handle_ = kNoHandle;
  std::string path_;
  std::uint64_t written_ = 0;      // by WriteAll, from the position the file was opened at
  std::uint64_t writtenBack_ = 0;  // of those, what the system was asked to write back
};

}  // namespace kirlat
