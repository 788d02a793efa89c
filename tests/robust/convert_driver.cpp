// Converts one file as the command line does, with one more action: "fromsw-plain", SW to Russian
// TeX without merging, which only the window offers. Exit statuses and stderr as the program's.
//   kirlat_driver fromsw|fromsw-plain|tosw 866|1251 FILE

#include <iostream>
#include <string>

#include "app/error_text.h"
#include <kirlat/convert.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kirlat_driver fromsw|fromsw-plain|tosw 866|1251 FILE\n";
    return 2;
  }
  const std::string action = argv[1];
  const int codePage = std::stoi(argv[2]);
  try {
    if (action == "tosw")
      kirlat::ConvertToSW(codePage, argv[3]);
    else
      kirlat::ConvertFromSW(codePage, action == "fromsw", argv[3]);
  } catch (const std::exception& error) {
    std::cerr << kirlat::ErrorText(error.what()) << '\n';
    return 1;
  }
  return 0;
}
