/*
 * Has FormatMessageW allocate the message for an error code, trims its ending and converts it to
 * UTF-8, falling back to the number.
 */
#include "app/windows/system_words.h"

#include "app/windows/utf16.h"

namespace kirlat {

std::string SystemWords(DWORD error) {
  wchar_t* words = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  if (length == 0) return "error " + std::to_string(error);
  // Copied here because LocalFree releases the buffer next.
  std::wstring text(words, length);
  ::LocalFree(words);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.' || text.back() == L' '))
    text.pop_back();
  return Utf8Of(text);
}

}  // namespace kirlat
