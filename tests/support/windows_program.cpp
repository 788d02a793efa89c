/*
 * Starts a Windows program for a test and looks at its windows from outside. The constructor fills
 * process_, whose null hProcess stands for a failed start; ExitCode, WindowsOfClass and the
 * destructor ask Started before they use it. Window searches pass a struct on the stack to a
 * callback through LPARAM, which works because the enumeration returns only after its last
 * callback. The handles found then go to TextOf, ClassOf and ChildOfClass.
 */
#include "tests/support/windows_program.h"

namespace kirlat::testing {

namespace {

constexpr DWORD kMinute = 60'000;

struct Search {
  DWORD process;
  const std::wstring& windowClass;
  std::vector<HWND> found;
};

BOOL CALLBACK NoteIfOurs(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  // Matched by process id, so windows of programs that this one starts itself are not counted.
  if (process == search.process && ::IsWindowVisible(window) &&
      (search.windowClass.empty() || ClassOf(window) == search.windowClass))
    search.found.push_back(window);
  return TRUE;
}

struct ChildSearch {
  const std::wstring& windowClass;
  HWND found = nullptr;
};

BOOL CALLBACK StopAtClass(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<ChildSearch*>(parameter);
  if (!::IsWindowVisible(window) || ClassOf(window) != search.windowClass) return TRUE;
  // Returning FALSE ends the enumeration, so the first match is the one kept.
  search.found = window;
  return FALSE;
}

}  // namespace

WindowsProgram::WindowsProgram(const std::wstring& commandLine, const Handles& handles) {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = handles.input;
  start.hStdOutput = handles.output;
  start.hStdError = handles.errors;
  // CreateProcessW may write into the command line it is given, so it gets a copy of its own.
  std::wstring line = commandLine;
  // With no application name, the program is taken from the line's first word. TRUE lets handles
  // be inherited, but only those that were made inheritable reach the child.
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &start,
                        &process_))
    process_ = {};
}

WindowsProgram::~WindowsProgram() {
  if (!Started()) return;
  // A wait of zero only asks whether the program still runs. TerminateProcess returns before the
  // process is gone, hence the second wait.
  if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.hProcess, 1);
    ::WaitForSingleObject(process_.hProcess, kMinute);
  }
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

std::optional<DWORD> WindowsProgram::ExitCode() {
  DWORD code = 0;
  // Can be asked again after the end, since the process handle stays open until the destructor.
  if (!Started() || ::WaitForSingleObject(process_.hProcess, kMinute) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process_.hProcess, &code))
    return std::nullopt;
  return code;
}

std::vector<HWND> WindowsProgram::WindowsOfClass(const std::wstring& windowClass) const {
  // Looks up to 1200 times, 50 ms apart, and returns what the first successful look found; windows
  // that show later are not waited for.
  for (DWORD waited = 0; Started() && waited < kMinute; waited += 50) {
    Search search{process_.dwProcessId, windowClass, {}};
    ::EnumWindows(NoteIfOurs, reinterpret_cast<LPARAM>(&search));
    if (!search.found.empty()) return search.found;
    ::Sleep(50);
  }
  return {};
}

std::wstring CommandLineOf(const std::vector<std::wstring>& words) {
  std::wstring line;
  // The words `a b` and `c` become `"a b" "c"`; the quotes also keep an empty word as an argument.
  for (const std::wstring& word : words) line += (line.empty() ? L"\"" : L" \"") + word + L"\"";
  return line;
}

// By the message, not GetWindowTextW: that one gives no control's text of another process's window.
std::wstring TextOf(HWND window) {
  // The buffer has one place more for the closing zero, which WM_GETTEXT writes but leaves out of
  // its count: "Open" needs 5 places and is cut back to 4.
  const auto length = static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256];
  // A failed call returns 0 and so gives an empty name.
  return std::wstring(name, static_cast<std::size_t>(::GetClassNameW(window, name, 256)));
}

HWND ChildOfClass(HWND window, const std::wstring& windowClass) {
  ChildSearch search{windowClass};
  ::EnumChildWindows(window, StopAtClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace kirlat::testing
