#include "convert/files/file_names.h"

namespace kirlat {

bool EndsFolderPart(char c) {
#if defined(_WIN32)
  return c == '/' || c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

std::string_view FolderPart(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !EndsFolderPart(path[end - 1])) --end;
  return path.substr(0, end);
}

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && !EndsFolderPart(path.back())) path += '/';
  return path + std::string(name);
}

std::string FolderOf(std::string_view path) {
  const auto folder = FolderPart(path);
  return folder.empty() ? std::string(".") : std::string(folder);
}

std::string WorkingFilePath(std::string_view path) { return std::string(FolderPart(path)) + "tmp.tex"; }

std::string BackupFilePath(std::string_view path) {
  const auto folder = FolderPart(path);
  auto name = path.substr(folder.size());
  // The last extension goes, so that paper.tex and paper.old.tex keep backups of their own; a dot
  // that starts the name is no extension's.
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(folder) + std::string(name) + ".~te";
}

}  // namespace kirlat
