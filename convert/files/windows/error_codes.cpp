#include <windows.h>

#include <string>

#include "convert/files/error_numbers.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

namespace {

// A name that holds a character no Windows name may hold ('*' and '?' among them: a wildcard that
// matched nothing reaches the engine as it was typed) names no file; other names Windows refuses
// go through a file as if it were a folder ("paper.tex/"), and name no folder.
int InvalidNameNumber(const std::string& path) {
  return path.find_first_of("*?<>|\"") != std::string::npos ? error_number::kFileNotFound
                                                             : error_number::kPathNotFound;
}

// The system's codes are our numbers already; a few say the same as one of those our messages are
// keyed on, and become it.
int OurNumber(int code, const std::string& path) {
  using namespace error_number;
  switch (code) {
    case ERROR_LOCK_VIOLATION: return kSharingViolation;  // another run holds the file's lock
    case ERROR_FILE_EXISTS: return kAlreadyExists;        // what a file made new meets
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return kDiskFull;
    case ERROR_NO_DATA:                      // the pipe's reader is going
    case ERROR_PIPE_NOT_CONNECTED: return kBrokenPipe;  // or gone
    case ERROR_INVALID_NAME: return InvalidNameNumber(path);
    case ERROR_DIRECTORY: return kPathNotFound;
    case ERROR_NOT_READY: return kIoDevice;
    default: return code;
  }
}

// The system's own words for a code that our messages have none for.
std::string SystemWords(int code) {
  wchar_t* text = nullptr;
  const DWORD size = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0,
      nullptr);
  if (size == 0) return {};
  std::wstring words(text, size);
  ::LocalFree(text);
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L'.' ||
                            words.back() == L' '))
    words.pop_back();
  return windows::Utf8(words);
}

}  // namespace

void ThrowIoError(int code, const std::string& path) {
  const int number = OurNumber(code, path);
  if (!ErrorNumberWords(number).empty() || IoErrorMessage(number).rfind("I/O error", 0) != 0) throw IoError(number);
  if (std::string words = SystemWords(code); !words.empty()) throw IoError(number, std::move(words));
  throw IoError(number);
}

}  // namespace kirlat
