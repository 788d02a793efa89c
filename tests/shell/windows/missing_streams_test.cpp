// kirlat.exe started by a Windows process without one of its standard handles, as CreateProcess
// can start a program: a Linux parent cannot do that under Wine, whose loader gives a closed
// descriptor's number to a file of its own before the program starts.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/windows/utf16.h"
#include "tests/support/owned_handle.h"

namespace kirlat {

using testing::OwnedHandle;

namespace {

enum class Missing { kInput, kOutput };

struct Ended {
  DWORD exitCode;
  std::string errors;
};

// The program with `arguments` (quoted as the C run-time splits them), without the missing
// handle, the other one the NUL device, and its stderr read here. Only the handles meant for it are
// inheritable: a copy of our end of its pipe would keep the pipe open as long as the program runs.
Ended RunWithout(Missing missing, const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle errorsRead, errorsWrite;
  EXPECT_TRUE(::CreatePipe(errorsRead.Address(), errorsWrite.Address(), &inherited, 0));
  ::SetHandleInformation(errorsRead.Get(), HANDLE_FLAG_INHERIT, 0);
  const OwnedHandle nul(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                      OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = missing == Missing::kInput ? nullptr : nul.Get();
  start.hStdOutput = missing == Missing::kOutput ? nullptr : nul.Get();
  start.hStdError = errorsWrite.Get();
  std::wstring commandLine = L"\"" + Utf16Of(KIRLAT_PROGRAM) + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
    ADD_FAILURE() << "cannot start " << KIRLAT_PROGRAM;
    return {};
  }
  const OwnedHandle processHandle(process.hProcess), thread(process.hThread);
  errorsWrite.Close();
  Ended run{};
  char buffer[4096];
  for (DWORD size; ::ReadFile(errorsRead.Get(), buffer, sizeof buffer, &size, nullptr) && size > 0;)
    run.errors.append(buffer, size);
  ::WaitForSingleObject(processHandle.Get(), INFINITE);
  ::GetExitCodeProcess(processHandle.Get(), &run.exitCode);
  return run;
}

TEST(MissingStreams, TheFilterWithoutItsInputOrOutputFailsAtOnce) {
  for (const Missing missing : {Missing::kInput, Missing::kOutput}) {
    for (const wchar_t* arguments : {L"fromsw 1251 -", L"tosw 65001 -"}) {
      SCOPED_TRACE(Utf8Of(arguments) + (missing == Missing::kInput ? " without input" : " without output"));
      const Ended run = RunWithout(missing, arguments);
      EXPECT_EQ(run.exitCode, 1u);
      EXPECT_EQ(run.errors, "kirlat: -: I/O error 6. The standard input or output is not open.\n");
    }
  }
}

// What was asked to be seen and could not be written: a message and a failure, as on Linux, where
// the words are strerror's.
TEST(MissingStreams, HelpOrVersionWithoutAnOutputFails) {
  for (const wchar_t* option : {L"--help", L"--version"}) {
    SCOPED_TRACE(Utf8Of(option));
    const Ended run = RunWithout(Missing::kOutput, option);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_TRUE(run.errors.starts_with("kirlat: write error: ")) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  }
}

}  // namespace
}  // namespace kirlat
