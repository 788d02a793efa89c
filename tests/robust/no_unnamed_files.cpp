// Preloaded into a run of the program, makes the file system look like one without unnamed files
// (O_TMPFILE), as FAT, NFS and others are: the program then writes under hidden names.

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using OpenCall = int (*)(const char*, int, ...);

int Refused() {
  errno = EOPNOTSUPP;
  return -1;
}

// open's mode is there only when the flags make a file.
int Forward(const char* name, const char* path, int flags, va_list arguments) {
  static const auto real = reinterpret_cast<OpenCall>(::dlsym(RTLD_NEXT, name));
  if ((flags & O_TMPFILE) == O_TMPFILE) return Refused();
  const mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
  return real(path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = Forward("open", path, flags, arguments);
  va_end(arguments);
  return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = Forward("open64", path, flags, arguments);
  va_end(arguments);
  return fd;
}
