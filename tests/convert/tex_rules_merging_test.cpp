// fromsw with merging on small SW documents, against what TeX reads of the same document decoded
// without merging, in 1251 as pdflatex reads it and in UTF-8 as both pdflatex and LuaLaTeX read it;
// and the readings of the model of TeX themselves.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <kirlat/convert.h>
#include "tests/convert/tex_reading.h"
#include "tests/support/shown_bytes.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::Shown;
using testing::TempFolder;
using testing::TexReader;
using testing::TexReading;

// Lines as an SW document holds them, each followed by CR LF.
std::string Sw(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The SW document converted by fromsw in place, with or without merging.
std::string FromSw(int codePage, bool merge, const std::string& sw) {
  TempFolder folder;
  folder.Write("paper.tex", sw);
  ConvertFromSW(codePage, merge, folder / "paper.tex");
  return folder.Read("paper.tex");
}

// Cyrillic words as escapes.
const std::string kAbzac = "\\UNICODE{0x410}\\UNICODE{0x431}\\UNICODE{0x437}\\UNICODE{0x430}\\UNICODE{0x446}";
const std::string kSlit = "\\UNICODE{0x421}\\UNICODE{0x43B}\\UNICODE{0x438}\\UNICODE{0x442}";
const std::string kNo = "\\UNICODE{0x43D}\\UNICODE{0x43E}";
const std::string kBe = "\\UNICODE{0x431}", kAr = "\\UNICODE{0x430}\\UNICODE{0x440}";
// Words enough that a line ending in a broken word is too long to join to the next.
const std::string kWords =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut";

struct TexCase {
  const char* what;
  std::string sw;
  // What fromsw with merging makes of it, as an SW document: in 1251, and in UTF-8.
  std::string in1251;
  std::string inUtf8;
};

const TexCase kCases[] = {
    {"a control word before a \"%\" and a letter", Sw({"\\foo%", "bar"}), Sw({"\\foo bar", ""}),
     Sw({"\\foo bar", ""})},
    {"a control word before a \"%\" and blanks, tabs and a letter", Sw({"\\noindent%", " \t text"}),
     Sw({"\\noindent text", ""}), Sw({"\\noindent text", ""})},
    {"a control word before a \"%\" and a Cyrillic letter, a letter to LuaLaTeX only",
     Sw({"\\noindent%", kAbzac}), Sw({"\\noindent" + kAbzac, ""}), Sw({"\\noindent " + kAbzac, ""})},
    {"a control word whose last letter only LuaLaTeX reads as one", Sw({"\\foo" + kBe + "%", kAr}),
     Sw({"\\foo" + kBe + kAr, ""}), Sw({"\\foo" + kBe + "%", kAr})},
    {"a control word before a \"%\" and no letter", Sw({"\\foo%", "{bar}"}), Sw({"\\foo{bar}", ""}),
     Sw({"\\foo{bar}", ""})},
    {"a backslash escaped before the letters", Sw({"\\\\foo%", "bar"}), Sw({"\\\\foobar", ""}),
     Sw({"\\\\foobar", ""})},
    {"three backslashes before the letters", Sw({"\\\\\\foo%", "bar"}), Sw({"\\\\\\foo bar", ""}),
     Sw({"\\\\\\foo bar", ""})},
    {"a control symbol before a \"%\"", Sw({"a\\,%", "bar"}), Sw({"a\\,bar", ""}), Sw({"a\\,bar", ""})},
    {"a control word's piece moves with a blank after it", Sw({kWords + " \\foo%", "bar"}),
     Sw({kWords + " ", "\\foo bar"}), Sw({kWords + " ", "\\foo bar"})},
    {"a control word's piece of letters only LuaLaTeX reads stays", Sw({kWords + " \\foo" + kBe + "%", kAr}),
     Sw({kWords + " ", "\\foo" + kBe + kAr}), Sw({kWords + " \\foo" + kBe + "%", kAr})},
    {"a plain \"%\" join", Sw({kSlit + "%", kNo}), Sw({kSlit + kNo, ""}), Sw({kSlit + kNo, ""})},
    {"a join at a blank", Sw({kSlit + " ", kNo}), Sw({kSlit + " " + kNo, ""}), Sw({kSlit + " " + kNo, ""})},
    {"a tab that starts the next line goes at a \"%\"", Sw({kSlit + "%", "\t" + kNo}), Sw({kSlit + kNo, ""}),
     Sw({kSlit + kNo, ""})},
    {"a line of tabs is a paragraph break", Sw({"one ", "\t", "two"}), Sw({"one ", "\t", "two"}),
     Sw({"one ", "\t", "two"})},
    {"a line of a tab and blanks takes no piece", Sw({kWords + " frag%", " \t ", "two"}),
     Sw({kWords + " frag%", " \t ", "two"}), Sw({kWords + " frag%", " \t ", "two"})},
    {"verbatim", Sw({"text ", "\\begin{verbatim}", "foo ", "bar%", "baz", "\\end{verbatim}", "more ", "text"}),
     Sw({"text ", "\\begin{verbatim}", "foo ", "bar%", "baz", "\\end{verbatim}", "more text", ""}),
     Sw({"text ", "\\begin{verbatim}", "foo ", "bar%", "baz", "\\end{verbatim}", "more text", ""})},
    {"verbatim*, with blanks before its brace", Sw({"a%", "\\begin \t{verbatim*}", "  foo ", "bar", "\\end{verbatim*} ", "b"}),
     Sw({"a%", "\\begin \t{verbatim*}", "  foo ", "bar", "\\end{verbatim*} ", "b"}),
     Sw({"a%", "\\begin \t{verbatim*}", "  foo ", "bar", "\\end{verbatim*} ", "b"})},
    {"a comment environment, its end after other text", Sw({"\\begin{comment} x%", kSlit + "%", kNo, "y \\end{comment}"}),
     Sw({"\\begin{comment} x%", kSlit + "%", kNo, "y \\end{comment}"}),
     Sw({"\\begin{comment} x%", kSlit + "%", kNo, "y \\end{comment}"})},
    {"verbatim ends at the first end of its name, a \"%\" in it being a character",
     Sw({"\\begin{verbatim}", "% \\end{comment} ", "x", "50% \\end{verbatim} ", "y"}),
     Sw({"\\begin{verbatim}", "% \\end{comment} ", "x", "50% \\end{verbatim} ", "y"}),
     Sw({"\\begin{verbatim}", "% \\end{comment} ", "x", "50% \\end{verbatim} ", "y"})},
    {"a verbatim begun in a comment is none", Sw({"% \\begin{verbatim}", "foo ", "bar%", "baz"}),
     Sw({"% \\begin{verbatim}", "foo barbaz", ""}), Sw({"% \\begin{verbatim}", "foo barbaz", ""})},
    {"an escaped backslash begins no verbatim", Sw({"\\\\begin{verbatim} ", "foo"}),
     Sw({"\\\\begin{verbatim} foo", ""}), Sw({"\\\\begin{verbatim} foo", ""})},
};

TEST(TexRulesMerging, FromSwKeepsWhatTexReads) {
  for (const TexCase& c : kCases) {
    SCOPED_TRACE(c.what);
    for (const int codePage : {1251, kUtf8CodePage}) {
      SCOPED_TRACE(codePage);
      const std::string merged = FromSw(codePage, true, c.sw);
      const std::string unmerged = FromSw(codePage, false, c.sw);
      EXPECT_EQ(Shown(merged), Shown(FromSw(codePage, false, codePage == 1251 ? c.in1251 : c.inUtf8)));
      EXPECT_EQ(TexReader::Read(merged, TexReading::kPdflatex), TexReader::Read(unmerged, TexReading::kPdflatex))
          << "pdflatex: " << Shown(merged);
      if (codePage == kUtf8CodePage) {
        EXPECT_EQ(TexReader::Read(merged, TexReading::kLuaLatex), TexReader::Read(unmerged, TexReading::kLuaLatex))
            << "LuaLaTeX: " << Shown(merged);
      }
    }
  }
}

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
