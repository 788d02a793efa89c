#include "app/windows/wildcards.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/windows/utf16.h"

namespace kirlat {

namespace {

// A search of a folder for the names that match a pattern, closed when it goes.
class FolderSearch {
 public:
  FolderSearch(const std::wstring& pattern, WIN32_FIND_DATAW& first)
      : handle_(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &first, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH)) {}
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;
  ~FolderSearch() {
    if (FoundAny()) ::FindClose(handle_);
  }

  bool FoundAny() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Next(WIN32_FIND_DATAW& entry) { return ::FindNextFileW(handle_, &entry) != 0; }

 private:
  HANDLE handle_;
};

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Where the last component of a path starts: after its last "\" or "/", or after a drive's colon
// ("C:*.tex"). The separators are ASCII, so they are found in the UTF-8 bytes as in the units.
std::size_t NameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

bool SameInAnyCase(wchar_t a, wchar_t b) { return ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL; }

// The whole name against the pattern, by the long name alone. The file system's own search matches
// the short name too, so that "*.tex" would also find "paper.texx" and an editor's "paper.tex~",
// whose short names end in ".TEX"; and the second's backup is paper.~te, the one of paper.tex.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::wstring_view::npos, starMatched = 0;  // the last "*" met, and where its match ends
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      starMatched = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || SameInAnyCase(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::wstring_view::npos) {
      p = star + 1;  // the last "*" takes one character more
      n = ++starMatched;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

std::vector<std::wstring> NamesMatching(const std::wstring& folder, const std::wstring& pattern) {
  WIN32_FIND_DATAW entry;
  FolderSearch search(folder + pattern, entry);
  if (!search.FoundAny()) return {};
  std::vector<std::wstring> names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L".." && Matches(pattern, name)) names.emplace_back(name);
  } while (search.Next(entry));
  return names;
}

// In any letter case first, as NTFS lists a folder, so that "B.tex" comes between "a.tex" and
// "c.tex"; then exactly, so that the order never depends on the order found.
bool InNameOrder(const std::wstring& a, const std::wstring& b) {
  const int order = ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
  return order == CSTR_EQUAL ? a < b : order == CSTR_LESS_THAN;
}

void AddExpanded(std::string argument, std::vector<std::string>& arguments) {
  const std::size_t nameStart = NameStart(argument);
  if (!HasWildcard(std::string_view(argument).substr(nameStart))) {
    arguments.push_back(std::move(argument));
    return;
  }
  const std::string folder = argument.substr(0, nameStart);
  std::vector<std::wstring> names = NamesMatching(Utf16Of(folder), Utf16Of(argument.substr(nameStart)));
  if (names.empty()) {
    arguments.push_back(std::move(argument));
    return;
  }
  std::ranges::sort(names, InNameOrder);
  for (const std::wstring& name : names) arguments.push_back(folder + Utf8Of(name));
}

}  // namespace

std::vector<std::string> WithWildcardsExpanded(std::vector<std::string> arguments) {
  std::vector<std::string> expanded;
  expanded.reserve(arguments.size());
  for (std::string& argument : arguments) AddExpanded(std::move(argument), expanded);
  return expanded;
}

}  // namespace kirlat
