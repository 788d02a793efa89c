// build/kirlat tosw 65001 on text whose characters come from all over the 16 bits takes the memory
// that Russian text takes: the escapes made ahead are those of letters and punctuation, and those
// of any other character are written as it comes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "convert/passes/utf8_sequences.h"
#include "tests/support/child_process.h"
#include "tests/support/documents.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

// About a megabyte of UTF-8 text: `characters` in turn, with a blank after each and a line end
// after every tenth.
std::string TextOf(const std::u32string& characters) {
  std::string text;
  for (std::size_t i = 0; text.size() < (1 << 20); ++i) {
    char bytes[4];
    text.append(bytes, WriteUtf8(bytes, characters[i % characters.size()]));
    text += i % 10 == 9 ? "\n" : " ";
  }
  return text;
}

// The peak memory of tosw 65001 on the document at `path`, in KiB. The peak of a child counts what
// it had before its exec, this process's memory, which is the same for each document once both are
// written.
long PeakOfToSw(const TempFolder& folder, const std::string& name) {
  ChildOptions options;
  options.folder = folder.Path();
  const ChildResult run = RunChild({KIRLAT_PROGRAM, "tosw", "65001", name}, options);
  EXPECT_TRUE(run.Succeeded()) << run.errors;
  return run.maxResidentKiB;
}

TEST(WideTextMemory, CharactersFromEveryRangeTakeWhatRussianTextTakes) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' memory is not the program's";
  TempFolder folder;
  {
    const std::u32string russian = U"Съешь же ещё этих мягких французских булок — №5, «да».";
    std::u32string wide;
    for (char32_t range = 0x800; range < 0x10000; range += 0x1000)
      for (char32_t offset = 0; offset < 0x1000; offset += 0x3F)
        if (range + offset < 0xD800 || range + offset > 0xDFFF) wide += range + offset;
    std::ofstream(folder / "russian.tex", std::ios::binary) << TextOf(russian);
    std::ofstream(folder / "wide.tex", std::ios::binary) << TextOf(wide);
  }
  const long russianPeak = PeakOfToSw(folder, "russian.tex");
  const long widePeak = PeakOfToSw(folder, "wide.tex");
  // The escapes of every three-byte sequence would take a megabyte; a range of them, 64 KiB.
  EXPECT_LT(widePeak - russianPeak, 256) << "KiB: Russian text " << russianPeak << ", wide " << widePeak;
}

}  // namespace
}  // namespace kirlat::testing
