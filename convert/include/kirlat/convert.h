#pragma once

// The conversion engine. Each operation converts one file in place and keeps the file's previous
// content as its backup (the file name with ".~te" for its last extension); the filters convert a
// stream instead. Every failure is an exception derived from std::runtime_error, whose what() is
// the message for the user; the classes below say what kind of failure it was.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kirlat {

// The code pages, numbered as Windows numbers them: 866 (DOS Cyrillic), 1251 (Windows Cyrillic) and
// this one, UTF-8, what LaTeX reads today. Any other number is std::invalid_argument.
inline constexpr int kUtf8CodePage = 65001;

// What a conversion that succeeded wants the user to know, in the rare case that it has anything
// to say: an empty list usually.
using Warnings = std::vector<std::string>;

// SW document to Russian TeX in code page 866, 1251 or 65001; with `merge`, short lines are
// rejoined.
Warnings ConvertFromSW(int codePage, bool merge, const std::string& path);

// Russian TeX in code page 866, 1251 or 65001 to SW document.
Warnings ConvertToSW(int codePage, const std::string& path);

// The backup a conversion of `path` keeps: the file name with its last extension replaced by ".~te"
// (".~te" added where it has none; a dot that starts the name is no extension's), in the same folder.
std::string BackupFilePath(std::string_view path);

// The same conversions from one open descriptor to another (a pipe, a terminal, a file), read to
// its end and written as converted; nothing is made on disk, and neither descriptor is closed.
// After a failure the output holds what was converted before it. Descriptors that are not open,
// or that are one file, are refused before anything is read.
Warnings FilterFromSW(int codePage, bool merge, int input, int output);
Warnings FilterToSW(int codePage, int input, int output);

// A failed file operation. Its message follows from its number alone and names no file; the
// numbers are the Windows codes that Kirlat's messages have always shown ("I/O error 32").
class IoError : public std::runtime_error {
 public:
  explicit IoError(int number);
  // A failure of a kind the numbers have no place for, with the system's own words for it.
  IoError(int number, std::string systemWords);

  int Number() const noexcept { return number_; }
  // Plain words for what happened, for messages that show only the number; empty where the message
  // says it already ("File not found").
  std::string Words() const;

 private:
  int number_;
  std::string systemWords_;
};

// Plain words for what an error number means, for messages that show only the number ("I/O
// error 32"); empty for the numbers whose message says it already ("File not found").
std::string ErrorNumberWords(int number);

// An escape whose three digit characters are not a hexadecimal number: "Line 3: '$4g0' is not a
// valid integer value". The number text is "$" and those three characters, as the message shows
// them; lines are counted as for NoSuchCharacterError.
class NumberFormatError : public std::runtime_error {
 public:
  NumberFormatError(std::size_t line, const std::string& numberText);
};

// A file that cannot be converted without destroying it: its backup name is its own name.
class OwnBackupError : public std::runtime_error {
 public:
  OwnBackupError();
};

// A file refused for what it holds, before anything is changed: no working file is kept, and the
// document and its backup stay as they were.
class RefusedFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An SW document that holds 8-bit text and no escape: converting it again would keep only the
// converted text as its backup, and lose the SW original kept there.
class AlreadyConvertedError : public RefusedFileError {
 public:
  AlreadyConvertedError();
};

// An escape, in an SW document converted to UTF-8, of a surrogate or of a value above 10FFFF,
// which UTF-8 cannot hold: "Line 12: \UNICODE{0xD800} names no character". Lines are counted from
// 1, and end at CR LF, a lone CR or a lone LF.
class NoSuchCharacterError : public RefusedFileError {
 public:
  NoSuchCharacterError(std::size_t line, const std::string& escape);
};

// An escape of the end-of-text mark 0x1A, which would end the text there for every program that
// reads it after the conversion: "Line 3: \UNICODE{0x01A} is the end-of-text mark (0x1A), which
// would cut the text short there".
class EndOfTextEscapeError : public RefusedFileError {
 public:
  EndOfTextEscapeError(std::size_t line, const std::string& escape);
};

// A filter whose output is the file it reads.
class SameStreamsError : public RefusedFileError {
 public:
  SameStreamsError();
};

// Text given as UTF-8 that is not: "Byte 1234 is not valid UTF-8", with the offset, counted from 0,
// of the first sequence that is wrong (a continuation byte where none belongs, a sequence cut
// short, an overlong form, a surrogate, a value above 10FFFF).
class InvalidUtf8Error : public RefusedFileError {
 public:
  explicit InvalidUtf8Error(std::uint64_t offset);
};

// Text given as code page 866 or 1251 that is valid UTF-8 with a character beyond ASCII, which
// would become escapes of the wrong letters: "The file is UTF-8 text; convert it with code page
// 65001". A filter fails with it after writing the whole stream, which it cannot hold back.
class Utf8TextError : public RefusedFileError {
 public:
  Utf8TextError();
};

}  // namespace kirlat
