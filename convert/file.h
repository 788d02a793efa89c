#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kirlat {

// An open file descriptor that knows its path, closes itself, and turns every failing call into an
// IoError. Each call goes through the system call seam, so a test can fail any one of them.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  static File Open(const std::string& path, int flags, mode_t mode = 0);
  // As Open, but a failure leaves the File closed and its errno in `error` instead of throwing.
  static File TryOpen(const std::string& path, int flags, mode_t mode, int& error);

  // Our own descriptor for an open one the caller keeps (standard input, say), named `name` in
  // messages; closing ours leaves the caller's open.
  static File Duplicate(int fd, const std::string& name);
  // Takes over a descriptor of our own making, such as a pipe's end.
  static File Adopt(int fd, const std::string& name) { return File(fd, name); }

  // A new file in `folder`, open for reading and writing, that has no name yet (O_TMPFILE); `path`
  // names it in messages. A failure leaves the File closed and its errno in `error`.
  static File TryCreateUnnamed(const std::string& folder, const std::string& path, int& error);
  // Gives the file, named or not, another name `target`; an existing file of that name is error
  // 183. The Try form returns the errno of a failure instead, 0 on success.
  void LinkTo(const std::string& target);
  int TryLinkTo(const std::string& target);

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  struct stat Status() const;
  // flock without waiting; returns the errno of a failure (EWOULDBLOCK when another holds it).
  int TryLock(int operation);
  // Fewer bytes than asked only at the end of the file; 0 there.
  std::size_t Read(char* buffer, std::size_t size);
  // As Read, from `offset` on, leaving the position where it is.
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size);
  void WriteAll(const char* data, std::size_t size);
  // Back to the first byte, to read again what was written.
  void Rewind();
  void DataSync();
  // The owner and group of another file, where they differ from this one's; returns the errno of a
  // failure (EPERM where they are not ours to give), 0 on success.
  int TryTakeOwnerOf(const struct stat& original);
  // The permission bits of another file.
  void TakeModeOf(const struct stat& original);
  // The access control list and the user's extended attributes of another file, as `cp -a` keeps
  // them. One that cannot be set is a failure: a result must not be more open than its original.
  void TakeExtendedAttributesOf(const File& original);
  // Releases the descriptor even when the close fails, and then throws.
  void Close();

 private:
  friend void SyncFolder(const std::string& folder);
  File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  [[noreturn]] void Fail(int err) const;
  void StartWriteBack();

  // Bytes written between requests that the system start writing them to the disk.
  static constexpr std::uint64_t kWriteBackStep = 8 << 20;

  int fd_ = -1;
  std::string path_;
  std::uint64_t written_ = 0;      // by WriteAll, from the position the file was opened at
  std::uint64_t writtenBack_ = 0;  // of those, what the system was asked to write back
};

bool SameFile(const struct stat& a, const struct stat& b);

// stat, or lstat when links are not to be followed; returns the errno of a failure.
int StatusOf(const std::string& path, struct stat& status, bool followLinks);

// Whether `path` names the file described by `file`: the question after every step that another
// process could have raced, since a name may lead elsewhere the moment after it was opened.
bool NameLeadsTo(const std::string& path, const struct stat& file, bool followLinks);

// Renames without ever replacing an existing file; an existing target is error 183.
void RenameNoReplace(const std::string& from, const std::string& to);

// Renames in one step, replacing a file of the new name: at every moment `to` names the file it
// named before or the one renamed.
void RenameReplacing(const std::string& from, const std::string& to);

// What the symbolic link at `path` leads to; empty when it is none.
std::string LinkTarget(const std::string& path);

// Returns the errno of a failure, 0 on success.
int DeleteFile(const std::string& path);

// Makes the folder's entries durable, so renames in it survive a power failure.
void SyncFolder(const std::string& folder);

// The names in a folder, "." and ".." aside.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace kirlat
