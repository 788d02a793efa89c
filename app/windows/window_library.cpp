#include "app/window_library.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/no_window.h"
#include "app/windows/system_words.h"
#include "app/windows/utf16.h"

namespace kirlat {

namespace {

constexpr const wchar_t* kLibraryName = L"kirlat-window.dll";

// The folder of the running program, with its separator: the window library and Qt's DLLs stand
// beside it, wherever it was installed or unpacked.
std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (size == 0) return {};
    if (size < path.size()) return path.substr(0, path.find_last_of(L'\\', size) + 1);
    path.resize(path.size() * 2);  // a long path, cut short
  }
}

}  // namespace

// The library by its full path, and the DLLs it needs in turn (Qt's) from its own folder and the
// system's only: never from the current folder, which may be a download folder holding anything,
// nor from the PATH, where another program's Qt may stand.
int RunWindowLibrary(const std::vector<std::string>& files) {
  const std::wstring path = ProgramFolder() + kLibraryName;
  const HMODULE library = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  const FARPROC entry = library ? ::GetProcAddress(library, kWindowEntryPoint) : nullptr;
  if (!entry)
    return ReportNoWindow("cannot load the window library: " + Utf8Of(path) + ": " + SystemWords(::GetLastError()));
  return CallWindowEntryPoint(reinterpret_cast<WindowEntryPoint>(reinterpret_cast<void (*)()>(entry)), files);
}

}  // namespace kirlat
