#include "convert/files/working_file.h"

// sddl.h needs what windows.h defines first.
#include <windows.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

#include "convert/files/error_numbers.h"
#include "convert/files/file_system.h"
#include "convert/files/hidden_names.h"
#include "convert/files/windows/rename_by_handle.h"
#include "convert/files/windows/win32.h"

namespace kirlat {

using windows::FailLast;

namespace {

// Private to the user while it is written, as the document's own permissions come only once it is
// whole: the user alone may open it, by the user's own account (not "the owner", which not every
// implementation of the calls knows).
class UserOnly {
 public:
  UserOnly() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool known = ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
    ::CloseHandle(token);
    wchar_t* sid = nullptr;
    if (!known || !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) return;
    const std::wstring text = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
    ::LocalFree(sid);
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor_, nullptr);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
  }
  ~UserOnly() { ::LocalFree(descriptor_); }
  UserOnly(const UserOnly&) = delete;
  UserOnly& operator=(const UserOnly&) = delete;

  SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// Made new under a hidden name, marked to go when its handle closes, however the run ends, and
// locked; others may read it, and rename or delete it as the document's own replacement does.
File CreateHidden(const std::string& folder, const std::string& path, std::string& hiddenName) {
  UserOnly privately;
  for (int attempt = 1;; ++attempt) {
    hiddenName = HiddenName(folder);
    const HANDLE handle = windows::CheckedHandle(SystemCall::kCreateUnnamed, path, [&] {
      return ::CreateFileW(windows::WidePath(hiddenName).c_str(),
                           GENERIC_READ | GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                           FILE_SHARE_READ | FILE_SHARE_DELETE, privately.Attributes(), CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN, nullptr);
    });
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS && attempt < kHiddenNameAttempts) continue;
      hiddenName.clear();
      FailLast(path);
    }
    File file(windows::NativeOf(handle), path);
    if (!windows::SetDeleteOnClose(file, true) || !windows::TryLockPastEnd(file, true)) {
      const DWORD error = ::GetLastError();
      windows::SetDeleteOnClose(file, true);
      hiddenName.clear();
      ThrowIoError(static_cast<int>(error), path);
    }
    return file;
  }
}

}  // namespace

WorkingFile::WorkingFile(const std::string& folder, const std::string& path) {
  RemoveAbandonedHiddenFiles(folder);
  file_ = CreateHidden(folder, path, name_);
}

WorkingFile::~WorkingFile() {
  if (!kept_) windows::SetDeleteOnClose(file_, true);
}

namespace {

// Renames the file, which stays ours until it is whole under its new name: it goes with the run
// again where the rename fails. `holder` is the file of that name that this run holds open, if any.
void RenameKept(File& file, std::string& name, const std::string& path, File* holder) {
  if (!windows::SetDeleteOnClose(file, false)) FailLast(path);
  if (!windows::RenameByHandle(file, name, path, holder)) {
    const DWORD error = ::GetLastError();
    windows::SetDeleteOnClose(file, true);
    ThrowIoError(static_cast<int>(error), path);
  }
  name = path;
}

}  // namespace

void WorkingFile::TakeName(const std::string& path) { RenameKept(file_, name_, path, nullptr); }

void WorkingFile::MoveAside(const std::string& folder) {
  for (int attempt = 1;; ++attempt) {
    try {
      RenameKept(file_, name_, HiddenName(folder), nullptr);
      windows::SetDeleteOnClose(file_, true);
      return;
    } catch (const IoError& error) {
      if (error.Number() != error_number::kAlreadyExists || attempt == kHiddenNameAttempts) throw;
    }
  }
}

void WorkingFile::Replace(const std::string& path, const std::string&, File& document) {
  RenameKept(file_, name_, path, &document);
}

}  // namespace kirlat
