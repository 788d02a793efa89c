/*
 * Takes a name and only then keeps it, any exception becoming false.
 */
#include "convert/files/working_file.h"

namespace kirlat {

bool WorkingFile::KeepAs(const std::string& path) noexcept {
  try {
    TakeName(path);
    Keep();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kirlat
