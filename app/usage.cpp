/*
 * Builds the texts that the program prints about itself. The synopsis is the shared part: it opens
 * the full help and the short usage, and the short usage in turn closes every usage error. The
 * code page names in it come from the table, while the help's description of them is written by
 * hand, so a change to the table needs a matching change there.
 */
#include "app/usage.h"

#include "app/code_page_names.h"
#include "app/error_text.h"

namespace kirlat {

namespace {

// Entries marked anyCase are left out. The bar goes in only once something precedes it, so two
// listed names A and B give "A|B".
std::string CodePageChoices() {
  std::string choices;
  for (const CodePageName& entry : kCodePageNames)
    if (!entry.anyCase) choices += (choices.empty() ? "" : "|") + std::string(entry.name);
  return choices;
}

std::string Synopsis() { return "Usage: kirlat [OPTION]... fromsw|tosw " + CodePageChoices() + " FILE...\n"; }

}  // namespace

std::string HelpText() {
  // The doubled backslash prints as one; a single one before the U would start a universal
  // character name and not compile.
  return Synopsis() +
         "Convert LaTeX documents in place between SW documents, which write each Cyrillic\n"
         "letter as an escape such as \\UNICODE{0x410}, and Russian TeX in a code page.\n"
         "\n"
         "  fromsw CP FILE...  SW document -> Russian TeX in code page CP, short lines rejoined\n"
         "  tosw CP FILE...    Russian TeX in code page CP -> SW document\n"
         "  CP                 866 (DOS; also cp866, ibm866), 1251 (Windows; also cp1251,\n"
         "                     windows-1251) or 65001 (UTF-8; also utf-8, utf8), the names\n"
         "                     in any letter case\n"
         "  FILE               converted in place; its previous content stays beside it as\n"
         "                     its name with \".~te\" for its last extension\n"
         "  -                  as the one FILE: standard input converted to standard output\n"
         "\n"
         "      --no-merge     fromsw: keep the short lines as they are\n"
         "  -h, --help         show this help and exit\n"
         "  -V, --version      show the version and exit\n"
         "  --                 end of the options: a FILE after it may begin with \"-\"\n"
         "Options may stand anywhere before \"--\".\n"
         "\n"
         "Without arguments, kirlat opens its window; given only files (no action), it opens\n"
         "the window with the first file in the open dialog of its first page.\n"
         "\n"
         "Exit status: 0 when every file was converted; 1 when a file failed (the others\n"
         "are converted, and each failure is one line \"kirlat: FILE: MESSAGE\" on standard\n"
         "error); 2 for a usage error (nothing converted); 3 when the window cannot open.\n";
}

// KIRLAT_RELEASE has to be a string literal, since it is joined to its neighbours at compile time.
std::string VersionText() { return "kirlat " KIRLAT_RELEASE "\n"; }

std::string ShortUsage() { return Synopsis() + "Try 'kirlat --help' for more information.\n"; }

// The reason goes through OneLine before the line break and usage are added.
std::string UsageErrorText(std::string_view reason) { return "kirlat: " + OneLine(reason) + "\n" + ShortUsage(); }

}  // namespace kirlat
