/*
 * Turns an error number into two texts: the short message that becomes the exception's what(), and
 * a sentence of explanation that Words() makes on demand. An IoError keeps its number and, where
 * the thrower passed one, the system's own text, which then takes precedence over the sentence
 * from the table.
 */
#include "convert/files/error_numbers.h"

namespace kirlat {

IoError::IoError(int number) : std::runtime_error(IoErrorMessage(number)), number_(number) {}

// The message still comes from the number alone; the system's text shows up only in Words().
IoError::IoError(int number, std::string systemWords) : IoError(number) { systemWords_ = std::move(systemWords); }

std::string IoError::Words() const {
  if (systemWords_.empty()) return ErrorNumberWords(number_);
  return "The system says: " + systemWords_ + ".";
}

// Four numbers have a wording of their own; the others show the number, so 32 reads "I/O error
// 32".
std::string IoErrorMessage(int number) {
  switch (number) {
    case error_number::kFileNotFound: return "File not found";
    case error_number::kPathNotFound: return "Invalid filename";
    case error_number::kTooManyOpenFiles: return "Too many open files";
    case error_number::kAccessDenied: return "File access denied";
    default: return "I/O error " + std::to_string(number);
  }
}

std::string ErrorNumberWords(int number) {
  using namespace error_number;
  switch (number) {
    // For these four IoErrorMessage already says what happened, so there is no sentence to add. An
    // unknown number gives an empty string too, so a caller must be ready for one.
    case kFileNotFound:
    case kPathNotFound:
    case kTooManyOpenFiles:
    case kAccessDenied: return {};
    case kInvalidHandle: return "The standard input or output is not open.";
    case kNotEnoughMemory: return "Not enough memory.";
    case kNotSameDevice: return "The file cannot be moved to another file system.";
    case kGeneralFailure: return "The system failed in a way it gave no reason for.";
    case kSharingViolation: return "Another run is converting this file, or it changed while it was converted.";
    case kNotSupported: return "The file system does not support what the conversion needs.";
    case kInvalidParameter: return "The file system refused the operation.";
    case kBrokenPipe: return "The program reading the output has gone.";
    case kDiskFull: return "The disk is full, or the file is larger than allowed.";
    case kAlreadyExists: return "A file of the new name exists and cannot be replaced.";
    case kFilenameTooLong: return "The file name is too long.";
    case kIoDevice: return "The device reported an input/output error.";
    case kTimeout: return "The file system did not answer in time.";
    case kCantResolveFilename: return "Too many levels of symbolic links.";
    default: return {};
  }
}

}  // namespace kirlat
