#include "app/windows/utf16.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace kirlat {

namespace {

// The Win32 calls count in int: a text longer than that is no name nor message of ours.
int LengthOf(std::size_t size) {
  if (size > INT_MAX) throw std::length_error("text too long to convert");
  return static_cast<int>(size);
}

}  // namespace

std::string Utf8Of(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = LengthOf(text.size());
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

std::wstring Utf16Of(std::string_view text) {
  if (text.empty()) return {};
  const int length = LengthOf(text.size());
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring units(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, units.data(), size);
  return units;
}

}  // namespace kirlat
