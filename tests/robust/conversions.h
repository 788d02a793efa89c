#pragma once

#include <string>
#include <vector>

#include "tests/support/documents.h"

namespace kirlat::testing {

// One way of converting a file in place, as a command line without the file.
struct Conversion {
  std::string name;
  std::vector<std::string> command;

  std::vector<std::string> On(const std::string& file) const;
};

const Conversion& FromSwMerging();  // the program: fromsw always merges
const Conversion& FromSwPlain();    // the engine without the merge pass, through the driver
const Conversion& ToSw();           // the program

// What an uninterrupted conversion makes of `content`, converted alone in a folder of its own.
// Results are remembered, so asking again costs nothing.
std::string ConvertedAlone(const Conversion& conversion, const std::string& content);

}  // namespace kirlat::testing
