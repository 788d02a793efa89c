// kirlat.com and kirlat.exe asked for the window load it from the library beside them, as a user
// starts them: from Explorer or the Start menu (no arguments), or by "Open with" (a file). Each is
// started as a process of its own and driven through its windows, as a user's clicks reach them.
// The programs are those of the build, or those in the folder KIRLAT_PROGRAMS names: the zip's
// test runs these tests on the programs it unpacked.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/windows/utf16.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows_program.h"

namespace kirlat::testing {
namespace {

const std::string kSw = "\\UNICODE{0x414}\\UNICODE{0x430}\r\n";
const wchar_t* const kTitle = L"SW/SWP/SN <--> Русский TeX";

class WindowStart : public ::testing::TestWithParam<const char*> {
 protected:
  std::wstring Program() const {
    const wchar_t* folder = ::_wgetenv(L"KIRLAT_PROGRAMS");
    if (!folder) return Utf16Of(GetParam());
    return (std::filesystem::path(folder) / PathOf(GetParam()).filename()).wstring();
  }
};

HWND MainWindowOf(const WindowsProgram& program) {
  for (HWND window : program.WindowsOfClass())
    if (TextOf(window) == kTitle) return window;
  return nullptr;
}

std::wstring WindowsPath(const std::string& path) { return PathOf(path).make_preferred().wstring(); }

TEST_P(WindowStart, WithoutArgumentsTheWindowShowsAndClosingItEndsTheProgram) {
  WindowsProgram program(CommandLineOf({Program()}), {});
  ASSERT_TRUE(program.Started());
  const HWND window = MainWindowOf(program);
  ASSERT_NE(window, nullptr);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0u);
}

// As "Open with" starts it: the first page's open dialog shows at the file, and its Open button (or
// Enter) converts it with the page's settings, 866 and short lines merged.
TEST_P(WindowStart, AFileGivenIsOfferedInTheFirstPagesDialog) {
  const TempFolder folder;
  folder.Write("статья.tex", kSw);
  WindowsProgram program(CommandLineOf({Program(), WindowsPath(folder / "статья.tex")}), {});
  ASSERT_TRUE(program.Started());
  const std::vector<HWND> dialogs = program.WindowsOfClass(L"#32770");
  ASSERT_EQ(dialogs.size(), 1u);
  const HWND name = ChildOfClass(dialogs[0], L"Edit");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(TextOf(name), L"статья.tex");
  ::PostMessageW(dialogs[0], WM_COMMAND, IDOK, 0);
  const HWND window = MainWindowOf(program);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 1200 && folder.Names().size() < 2; ++i) ::Sleep(50);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_EQ(folder.Read("статья.tex"), "\x84\xA0\r\n");
  EXPECT_EQ(folder.Read("статья.~te"), kSw);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WindowStart, ::testing::Values(KIRLAT_PROGRAM, KIRLAT_WINDOWED_PROGRAM),
                         [](const auto& program) {
                           return std::filesystem::path(program.param).extension() == ".com" ? "KirlatCom"
                                                                                             : "KirlatExe";
                         });

}  // namespace
}  // namespace kirlat::testing
