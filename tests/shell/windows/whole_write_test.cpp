#include "app/whole_write.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windows/utf16.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

// A descriptor of ours on a Windows handle, as the program's 1 and 2 are; closing it closes both.
class Descriptor {
 public:
  explicit Descriptor(HANDLE handle) : fd_(::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { ::_close(fd_); }
  int Get() const { return fd_; }

 private:
  int fd_;
};

const std::vector<std::string> kLines = {
    "kirlat: статья.tex: File not found.\n",
    "kirlat: b.tex: I/O error 32. Another run is converting this file, or it changed while it was converted.\n",
    "kirlat: \xF0\x9F\x98\x80.tex: warning: the text ends at an end-of-text mark (0x1A) at byte 2.\n",
};

// A pipe in message mode keeps each write apart, so the reader sees how the lines were written.
TEST(WholeWrite, IntoAPipeEachLineIsOneWriteOfItsUtf8Bytes) {
  const std::wstring name = L"\\\\.\\pipe\\kirlat-whole-write-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE reader = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                           1, 0, 1 << 16, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  {
    const Descriptor writer(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_GE(writer.Get(), 0);
    for (const std::string& line : kLines) EXPECT_TRUE(WriteWhole(writer.Get(), line));
  }
  std::vector<std::string> messages;
  char buffer[1 << 16];
  for (DWORD size; ::ReadFile(reader, buffer, sizeof buffer, &size, nullptr);) messages.emplace_back(buffer, size);
  ::CloseHandle(reader);
  EXPECT_EQ(messages, kLines);
}

TEST(WholeWrite, IntoAFileTheUtf8Bytes) {
  const testing::TempFolder folder;
  {
    const Descriptor file(::CreateFileW(testing::PathOf(folder / "errors.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, 0, nullptr));
    ASSERT_GE(file.Get(), 0);
    for (const std::string& line : kLines) EXPECT_TRUE(WriteWhole(file.Get(), line));
  }
  EXPECT_EQ(folder.Read("errors.txt"), kLines[0] + kLines[1] + kLines[2]);
}

// A console holds characters, not bytes: what it shows is the UTF-16 of the line, whatever its code
// page. A screen buffer of our own, never shown, holds them where they can be read back. The test
// needs a console: ctest runs it on a terminal of its own (see CMakeLists.txt).
TEST(WholeWriteOnAConsole, TheCharactersOfTheLine) {
  const HANDLE screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr, CONSOLE_TEXTMODE_BUFFER,
                                                    nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  const Descriptor console(screen);
  const std::string line = "kirlat: мои статьи\\статья.tex: File not found.";
  ASSERT_TRUE(WriteWhole(console.Get(), line));
  const std::wstring expected = Utf16Of(line);
  std::wstring shown(expected.size(), L' ');
  DWORD read = 0;
  ASSERT_TRUE(::ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()), {0, 0}, &read));
  EXPECT_EQ(shown.substr(0, read), expected);
}

// The words follow "kirlat: write error: " on one line, as strerror's do on Linux.
TEST(WholeWrite, ADescriptorThatIsNotOpenFailsAndTheSystemSaysWhyOnOneLine) {
  EXPECT_FALSE(WriteWhole(57, "kirlat: a.tex: File not found.\n"));
  const std::string words = WriteFailureWords();
  EXPECT_NE(words, "");
  EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
  EXPECT_NE(words.back(), '.') << words;
}

}  // namespace
}  // namespace kirlat
