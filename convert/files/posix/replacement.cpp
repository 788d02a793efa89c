#include "convert/files/replacement.h"

#include <cerrno>

#include "convert/files/error_numbers.h"
#include "convert/files/posix/file_calls.h"
#include "convert/files/second_names.h"

namespace kirlat {

using namespace posix;

void TakeAccessOf(File& result, const File& document) {
  const struct stat original = posix::StatusOf(document);
  if (const int error = TryTakeOwnerOf(result, original)) {
    if (error == EPERM) throw ForeignOwnerError();
    ThrowIoError(error, document.Path());
  }
  TakeModeOf(result, original);
  TakeExtendedAttributesOf(result, document);
}

namespace {

// A file system without a second name for a file says so in one of these ways.
bool SecondNamesUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == EMLINK; }

}  // namespace

SecondName GiveSecondName(File& file, const std::string& name) {
  const int error = TryLinkTo(file, name);
  if (error == 0) return SecondName::kGiven;
  if (error == EEXIST) return SecondName::kTaken;
  if (SecondNamesUnsupported(error)) return SecondName::kUnsupported;
  ThrowIoError(error, name);
}

}  // namespace kirlat
