/*
 * Passes each non-empty argument after the program's name through Utf8Of, keeping their order.
 */
#include "app/windows/wide_arguments.h"

#include "app/windows/utf16.h"

namespace kirlat {

std::vector<std::string> ArgumentsOf(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != L'\0') arguments.push_back(Utf8Of(argv[i]));
  return arguments;
}

}  // namespace kirlat
