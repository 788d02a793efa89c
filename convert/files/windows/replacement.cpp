#include "convert/files/replacement.h"

// aclapi.h needs what windows.h defines first.
#include <windows.h>
#include <aclapi.h>

#include "convert/files/error_numbers.h"
#include "convert/files/second_names.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

using windows::Checked;
using windows::FailLast;
using windows::HandleOf;

namespace {

// A security descriptor that the system made, freed with it.
class Security {
 public:
  ~Security() { ::LocalFree(descriptor_); }
  PSECURITY_DESCRIPTOR* Place() { return &descriptor_; }
  bool Protected() const {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    return ::GetSecurityDescriptorControl(descriptor_, &control, &revision) && (control & SE_DACL_PROTECTED) != 0;
  }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// Where the owner cannot be given: it is another user, whom only an administrator may give files.
bool NotOursToGive(DWORD error) {
  return error == ERROR_INVALID_OWNER || error == ERROR_ACCESS_DENIED || error == ERROR_PRIVILEGE_NOT_HELD;
}

void TakeOwnerAndListOf(File& result, const File& document) {
  PSID owner = nullptr, group = nullptr;
  PACL list = nullptr;
  Security documents;
  if (!Checked(SystemCall::kAttribute, document.Path(), [&] {
        const DWORD error = ::GetSecurityInfo(HandleOf(document), SE_FILE_OBJECT,
                                              OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                                  DACL_SECURITY_INFORMATION,
                                              &owner, &group, &list, nullptr, documents.Place());
        ::SetLastError(error);
        return error == ERROR_SUCCESS;
      }))
    FailLast(document.Path());
  PSID resultOwner = nullptr;
  Security results;
  if (::GetSecurityInfo(HandleOf(result), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &resultOwner, nullptr, nullptr,
                        nullptr, results.Place()) != ERROR_SUCCESS)
    FailLast(result.Path());
  // Most files are their converter's own, as the result is already: asking again would need a
  // right that giving a file to oneself does not.
  if (!owner || !resultOwner || !::EqualSid(owner, resultOwner)) {
    if (!Checked(SystemCall::kSetOwner, result.Path(), [&] {
          const DWORD error =
              ::SetSecurityInfo(HandleOf(result), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, owner, nullptr, nullptr, nullptr);
          ::SetLastError(error);
          return error == ERROR_SUCCESS;
        })) {
      if (NotOursToGive(::GetLastError())) throw ForeignOwnerError();
      FailLast(result.Path());
    }
  }
  const SECURITY_INFORMATION inheritance =
      documents.Protected() ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
  if (!Checked(SystemCall::kSetMode, result.Path(), [&] {
        const DWORD error = ::SetSecurityInfo(HandleOf(result), SE_FILE_OBJECT,
                                              GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | inheritance,
                                              nullptr, group, list, nullptr);
        ::SetLastError(error);
        return error == ERROR_SUCCESS;
      }))
    FailLast(result.Path());
}

// The document's attributes (read-only, archive, not indexed...), in place of the hidden result's.
void TakeAttributesOf(File& result, const File& document) {
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(HandleOf(document), FileBasicInfo, &basic, sizeof basic))
    FailLast(document.Path());
  FILE_BASIC_INFO attributes{};
  attributes.FileAttributes = basic.FileAttributes ? basic.FileAttributes : FILE_ATTRIBUTE_NORMAL;
  if (!Checked(SystemCall::kSetMode, result.Path(), [&] {
        return ::SetFileInformationByHandle(HandleOf(result), FileBasicInfo, &attributes, sizeof attributes) != 0;
      }))
    FailLast(result.Path());
}

// A file system without a second name for a file (FAT, exFAT) says so in one of these ways.
bool SecondNamesUnsupported(DWORD error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_TOO_MANY_LINKS;
}

}  // namespace

void TakeAccessOf(File& result, const File& document) {
  TakeOwnerAndListOf(result, document);
  TakeAttributesOf(result, document);
}

SecondName GiveSecondName(File& file, const std::string& name) {
  if (Checked(SystemCall::kLink, name, [&] {
        return ::CreateHardLinkW(windows::WidePath(name).c_str(), windows::WidePath(file.Path()).c_str(), nullptr) != 0;
      }))
    return SecondName::kGiven;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return SecondName::kTaken;
  if (SecondNamesUnsupported(error)) return SecondName::kUnsupported;
  ThrowIoError(static_cast<int>(error), name);
}

}  // namespace kirlat
