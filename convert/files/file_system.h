#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/files/file_status.h"

namespace kirlat {

// The operations on names, beside those on open files.

// What `path` names, following a link at its end or not; nothing where it names nothing.
std::optional<FileStatus> StatusOf(const std::string& path, bool followLinks);

// Whether `path` names the file described by `file`: the question after every step that another
// process could have raced, since a name may lead elsewhere the moment after it was opened.
inline bool NameLeadsTo(const std::string& path, const FileStatus& file, bool followLinks) {
  const auto named = StatusOf(path, followLinks);
  return named && SameFile(*named, file);
}

// Renames without ever replacing an existing file; an existing target is error 183.
void RenameNoReplace(const std::string& from, const std::string& to);

// Renames in one step, replacing a file of the new name: at every moment `to` names the file it
// named before or the one renamed.
void RenameReplacing(const std::string& from, const std::string& to);

// Removes the name; whether it did. A failure is no failure of the conversion where this is used.
// (Not named DeleteFile, which windows.h takes for a macro of its own.)
bool RemoveName(const std::string& path);

// What the link at `path` leads to; empty when it is none.
std::string LinkTarget(const std::string& path);

// Makes the folder's entries durable, so renames in it survive a power failure.
void SyncFolder(const std::string& folder);

// The names in a folder that start with `prefix`, "." and ".." aside.
std::vector<std::string> FolderEntries(const std::string& folder, std::string_view prefix = {});

}  // namespace kirlat
