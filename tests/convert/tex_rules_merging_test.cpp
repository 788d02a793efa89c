// fromsw with merging on small SW documents, against what TeX reads of the same document decoded
// without merging, in 1251 as pdflatex reads it and in UTF-8 as both pdflatex and LuaLaTeX read it;
// and the readings of the model of TeX themselves.

#include <gtest/gtest.h>

#include <string>

#include "tests/convert/tex_reading.h"

namespace kirlat {
namespace {

using testing::TexReader;
using testing::TexReading;

// The model's readings tell the faults apart: a merge that ran a control word on into the next
// line's letters, or kept a tab, or joined a verbatim environment's lines, is caught.
TEST(TexRulesMerging, TheReadingsSeeTheFaults) {
  const struct {
    const char* what;
    std::string text, faulty;
    TexReading reading;
  } cases[] = {
      {"a control word run on", "\\foo%\nbar\n", "\\foobar\n", TexReading::kPdflatex},
      {"a Cyrillic letter run on in LuaLaTeX", "\\noindent%\n\xD0\x90\n", "\\noindent\xD0\x90\n", TexReading::kLuaLatex},
      {"a tab kept", "a%\n\tb\n", "a\tb\n", TexReading::kPdflatex},
      {"a line of tabs joined", "a \n\t\nb\n", "a \t b\n", TexReading::kPdflatex},
      {"verbatim lines joined", "\\begin{verbatim}\nfoo \nbar\n\\end{verbatim}\n",
       "\\begin{verbatim}\nfoo bar\n\\end{verbatim}\n", TexReading::kPdflatex},
  };
  for (const auto& c : cases)
    EXPECT_NE(TexReader::Read(c.text, c.reading), TexReader::Read(c.faulty, c.reading)) << c.what;
  // And pdflatex reads a control word's Cyrillic letters as characters after it.
  EXPECT_EQ(TexReader::Read("\\noindent%\n\xD0\x90\n"), TexReader::Read("\\noindent\xD0\x90\n"));
}

}  // namespace
}  // namespace kirlat
