// kirlat.exe, the program of the Windows subsystem, given a command line for a conversion: it
// converts as kirlat.com does, and its messages go where it was told to send them, or, given no
// streams at all as a program of its kind started from a console is, to that console.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/windows/utf16.h"
#include "tests/support/owned_handle.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows_program.h"

namespace kirlat::testing {
namespace {

const std::string kSw = "\\UNICODE{0x414}\\UNICODE{0x430}\r\n";

struct Seen {
  std::optional<DWORD> exitCode;
  std::string output, errors;
  std::string document;

  bool operator==(const Seen&) const = default;
};

std::string ReadToEnd(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  for (DWORD size; ::ReadFile(pipe, buffer, sizeof buffer, &size, nullptr) && size > 0;) text.append(buffer, size);
  return text;
}

// The program run on a folder holding paper.tex, in the folder, with its output and errors into
// pipes of ours (only their far ends inheritable), read after it ends; its input is empty.
Seen RunOnPaper(const char* program, const std::vector<std::wstring>& arguments) {
  const TempFolder folder;
  folder.Write("paper.tex", kSw);
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle outputRead, outputWrite, errorsRead, errorsWrite;
  ::CreatePipe(outputRead.Address(), outputWrite.Address(), &inherited, 0);
  ::CreatePipe(errorsRead.Address(), errorsWrite.Address(), &inherited, 0);
  ::SetHandleInformation(outputRead.Get(), HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(errorsRead.Get(), HANDLE_FLAG_INHERIT, 0);
  std::vector<std::wstring> words{Utf16Of(program)};
  for (const std::wstring& argument : arguments)
    words.push_back(argument == L"FOLDER" ? PathOf(folder.Path()).make_preferred().wstring() + L"\\paper.tex" : argument);
  OwnedHandle empty(
      ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr));
  WindowsProgram run(CommandLineOf(words), {empty.Get(), outputWrite.Get(), errorsWrite.Get()});
  outputWrite.Close();
  errorsWrite.Close();
  Seen seen;
  seen.errors = ReadToEnd(errorsRead.Get());
  seen.output = ReadToEnd(outputRead.Get());
  seen.exitCode = run.ExitCode();
  seen.document = folder.Read("paper.tex");
  for (std::size_t at; (at = seen.errors.find(folder.Path())) != std::string::npos;)
    seen.errors.replace(at, folder.Path().size(), "FOLDER");
  return seen;
}

TEST(WindowedProgram, ConvertsAsTheConsoleProgramDoesOnTheStreamsItIsGiven) {
  const std::vector<std::wstring> commandLines[] = {
      {L"fromsw", L"1251", L"FOLDER"},
      {L"tosw", L"1251", L"FOLDER", L"нет файла.tex"},
      {L"--version"},
      {L"fromsw", L"855", L"FOLDER"},
  };
  for (const auto& arguments : commandLines) {
    SCOPED_TRACE(Utf8Of(CommandLineOf(arguments)));
    const Seen console = RunOnPaper(KIRLAT_PROGRAM, arguments);
    EXPECT_EQ(RunOnPaper(KIRLAT_WINDOWED_PROGRAM, arguments), console);
    EXPECT_TRUE(console.exitCode.has_value());
  }
}

// A program of the Windows subsystem that a console starts is given none of its streams: kirlat.exe
// writes its messages to that console, here a screen buffer of the test's own, made the active one
// (the one the console shows). The filter, given no input, reads none of the console's, and says
// so. The test needs a console: ctest runs it on a terminal of its own (see CMakeLists.txt).
TEST(WindowedProgramOnAConsole, WithoutStreamsItsMessagesGoToTheConsoleItWasStartedFrom) {
  const HANDLE shown = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE screen =
      ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(::SetConsoleActiveScreenBuffer(screen));
  const TempFolder folder;
  std::optional<DWORD> missing, filter;
  {
    WindowsProgram run(CommandLineOf({Utf16Of(KIRLAT_WINDOWED_PROGRAM), L"fromsw", L"1251",
                                      PathOf(folder / "нет файла.tex").make_preferred().wstring()}),
                       {});
    missing = run.ExitCode();
  }
  {
    WindowsProgram run(CommandLineOf({Utf16Of(KIRLAT_WINDOWED_PROGRAM), L"fromsw", L"1251", L"-"}), {});
    filter = run.ExitCode();
  }
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  ::GetConsoleScreenBufferInfo(screen, &buffer);
  std::wstring text(static_cast<std::size_t>(buffer.dwSize.X) * (buffer.dwCursorPosition.Y + 1), L' ');
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), {0, 0}, &read);
  ::SetConsoleActiveScreenBuffer(shown);
  ::CloseHandle(screen);
  EXPECT_EQ(missing, 1u);
  EXPECT_EQ(filter, 1u);
  const std::string console = Utf8Of(text.substr(0, read));
  EXPECT_NE(console.find("нет файла.tex: File not found."), std::string::npos) << console;
  EXPECT_NE(console.find("kirlat: -: I/O error 6."), std::string::npos) << console;
}

}  // namespace
}  // namespace kirlat::testing
