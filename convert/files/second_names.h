#pragma once

#include <string>

#include "convert/files/file.h"

namespace kirlat {

// What giving a file a second name came to; any other failure throws.
enum class SecondName {
  kGiven,
  kTaken,        // the name is another file's
  kUnsupported,  // the file system has no second names (FAT)
};

// Gives the open file, as well as its name, the name `name`: the very file, whatever its own name
// leads to by now where the system allows it so.
SecondName GiveSecondName(File& file, const std::string& name);

}  // namespace kirlat
