// A console program as Kirlat's will be on Windows: wide arguments from wmain, a Cyrillic file in a
// Cyrillic folder, UTF-8 on a pipe or a file, UTF-16 on a console, and an exit status of its own.
// check_console.sh runs it under Wine and reads what arrives on the Linux side.
//
//   console_probe FOLDER FILE TEXT    creates FOLDER (and its parents), writes TEXT into FOLDER\FILE
//                                     as UTF-8, reports on stdout and stderr, and exits with 3
//
// Each stream's last line says what the program found it to be (console, pipe or file), so that the
// caller knows which way the text went.
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

bool is_console(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode);
}

const wchar_t* kind(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (is_console(handle)) return L"console";
  return GetFileType(handle) == FILE_TYPE_PIPE ? L"pipe" : L"file";
}

// A console takes UTF-16 through WriteConsoleW, whatever its code page; a pipe or a file gets the
// UTF-8 bytes. Returns false when the text could not be written whole.
bool write_text(DWORD which, std::wstring_view text) {
  HANDLE out = GetStdHandle(which);
  DWORD written = 0;
  if (is_console(out))
    return WriteConsoleW(out, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
  std::string bytes = utf8(text);
  return WriteFile(out, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    write_text(STD_ERROR_HANDLE, L"usage: console_probe FOLDER FILE TEXT\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    write_text(STD_ERROR_HANDLE, L"папка не создана: " + folder.wstring() + L"\n");
    return 1;
  }
  const std::wstring file = (folder / argv[2]).wstring();
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    write_text(STD_ERROR_HANDLE, L"файл не создан: " + file + L"\n");
    return 1;
  }
  const std::string text = utf8(argv[3]);
  DWORD written = 0;
  const bool whole = WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
  CloseHandle(handle);
  if (!whole) {
    write_text(STD_ERROR_HANDLE, L"файл не записан: " + file + L"\n");
    return 1;
  }
  // The names as the program saw them, so that the caller can compare them byte for byte.
  if (!write_text(STD_OUTPUT_HANDLE, L"создан: " + std::wstring(argv[1]) + L"|" + argv[2] + L"|" + argv[3] +
                                         L"\nstdout: " + kind(STD_OUTPUT_HANDLE) + L"\n") ||
      !write_text(STD_ERROR_HANDLE, std::wstring(L"выход: 3\nstderr: ") + kind(STD_ERROR_HANDLE) + L"\n"))
    return 1;
  return 3;
}
