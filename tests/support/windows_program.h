#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace kirlat::testing {

// A Windows program started by the test, as Explorer, cmd or a script start one: with the
// standard handles given (none at all, when each is null), and without a console window of its
// own. Killed, if it still runs, when this goes.
class WindowsProgram {
 public:
  struct Handles {
    HANDLE input = nullptr, output = nullptr, errors = nullptr;
  };

  // `commandLine` is quoted as the C run-time splits it: the program first.
  WindowsProgram(const std::wstring& commandLine, const Handles& handles);
  WindowsProgram(const WindowsProgram&) = delete;
  WindowsProgram& operator=(const WindowsProgram&) = delete;
  ~WindowsProgram();

  bool Started() const { return process_.hProcess != nullptr; }
  DWORD Id() const { return process_.dwProcessId; }

  // Its exit code, once it has ended within a minute; nothing if it runs on.
  std::optional<DWORD> ExitCode();

  // Its visible top-level windows whose class is `windowClass` (any, when empty), once one shows
  // within a minute; none if none shows.
  std::vector<HWND> WindowsOfClass(const std::wstring& windowClass = {}) const;

 private:
  PROCESS_INFORMATION process_{};
};

// The command line of a program and its arguments, each quoted.
std::wstring CommandLineOf(const std::vector<std::wstring>& words);

// A window's text (a control's, of another process too), and its class.
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);

// The first visible child (at any depth) of the class, or null.
HWND ChildOfClass(HWND window, const std::wstring& windowClass);

}  // namespace kirlat::testing
