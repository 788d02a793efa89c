// The program's command line with one more action, "fromsw-plain": fromsw without the merge pass,
// which only the window offers. Messages and exit statuses are the program's own.
//   kirlat_driver fromsw|fromsw-plain|tosw 866|1251 FILE...

#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments = kirlat::ArgumentsOf(argc, argv);
  const bool plain = !arguments.empty() && arguments[0] == "fromsw-plain";
  if (plain) arguments[0] = "fromsw";
  kirlat::CommandLine commandLine = kirlat::ParseCommandLine(arguments);
  if (auto* conversion = std::get_if<kirlat::Conversion>(&commandLine); conversion && plain) conversion->merge = false;
  return kirlat::RunCommandLine(commandLine);
}
