#pragma once

#include <cstdint>

namespace kirlat {

// Which file a name or a handle leads to: its volume and its number there, which stay the same
// while its names come and go. Windows numbers a file in 128 bits; an inode takes the low half.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  bool operator==(const FileIdentity&) const = default;
};

// A moment as the file system keeps it: whole seconds and the nanoseconds after them.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;

  bool operator==(const FileTime&) const = default;
};

enum class FileKind { kRegular, kFolder, kLink, kOther };

// What the conversion asks of a file: which one it is, what it is, and whether it changed.
struct FileStatus {
  FileIdentity identity;
  FileKind kind = FileKind::kOther;
  std::uint64_t size = 0;
  FileTime modified;  // its content
  FileTime changed;   // its content or what the system keeps of it: names, owner, permissions
  bool readOnly = false;  // nobody may write it: no write permission at all, or the read-only attribute
};

inline bool SameFile(const FileStatus& a, const FileStatus& b) { return a.identity == b.identity; }

}  // namespace kirlat
