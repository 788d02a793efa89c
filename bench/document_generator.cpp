/*
 * Composes a random LaTeX paper in memory, repeatable by its seed. MakeDocument runs one Writer,
 * whose Make appends the preamble, then sections until the size is reached, then the closing line.
 * Made-up text is built as UTF-16 and goes through Paragraph, which encodes and wraps it; ready
 * ASCII markup goes through Raw. Both append to out_ and keep column_ in step, so a paragraph
 * wraps correctly after markup on the same line. The order of draws from random_ decides the text:
 * one added or moved changes what follows.
 */
#include "document_generator.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "convert/passes/code_pages.h"

namespace kirlat::bench {

namespace {

// Measured in output bytes, not letters: an SW escape such as \UNICODE{0x44F} takes 15, so five
// Cyrillic letters fill a line.
constexpr std::size_t kLineWidth = 75;

constexpr char16_t kOpeningQuote = 0xAB;
constexpr char16_t kClosingQuote = 0xBB;
constexpr char16_t kDash = 0x2014;
constexpr char16_t kNumeroSign = 0x2116;

// Syllables that give words a Russian look and letter frequencies; ё included.
constexpr std::array<std::u16string_view, 40> kSyllables = {
    u"про", u"ст", u"на", u"ко", u"ра", u"ни", u"то", u"ве", u"ли", u"го", u"де", u"ен", u"ов",
    u"ат", u"ре", u"по", u"ми", u"че", u"ска", u"тель", u"ный", u"ая", u"ых", u"ость", u"ени",
    u"за", u"вы", u"жд", u"ши", u"щи", u"ём", u"юч", u"ья", u"эф", u"фу", u"цы", u"хо", u"бы",
    u"зь", u"ий"};

constexpr std::array<std::string_view, 8> kInlineMath = {
    "$x_{1}^{2}+y$",          "$f(x)=\\sum_{k=0}^{n}a_kx^k$", "$\\alpha\\leq\\beta$",
    "$n\\to\\infty$",         "$\\|u\\|_{L^2}$",             "$1\\le i\\le n$",
    "$\\varepsilon>0$",       "$A\\subset B$"};

// Written by Raw, so these lines keep their own breaks and may pass kLineWidth.
constexpr std::array<std::string_view, 4> kDisplayMath = {
    "\\[\n\\int_{0}^{1}f(x)\\,dx=\\lim_{n\\to\\infty}\\frac{1}{n}\\sum_{k=1}^{n}f\\left( \\frac{k}{n}\\right)\n\\]",
    "\\begin{equation}\n\\left\\| Au\\right\\| \\leq C\\left\\| u\\right\\| \\label{eq1}\n\\end{equation}",
    "\\[\nE=mc^{2}\n\\]",
    "\\begin{eqnarray*}\na &=&b+c \\\\\nd &=&e\n\\end{eqnarray*}"};

// A piece of text as code points, with ASCII as itself; "\n" in it ends a line.
using Text = std::u16string;

Text FromAscii(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

class Writer {
 public:
  Writer(DocumentForm form, std::uint32_t seed) : form_(form), random_(seed) {}

  // Call once: out_ is moved out at the end. The size is checked between sections, so the last one
  // is finished whole, and a size of 0 still gives the preamble and the closing.
  std::string Make(std::size_t size) {
    Preamble();
    while (out_.size() < size) Section();
    Raw("\\end{document}\n");
    return std::move(out_);
  }

 private:
  // Gives 0 to count - 1, so count must not be 0. A standard distribution in its place could give
  // other numbers with another library.
  unsigned Pick(unsigned count) { return static_cast<unsigned>(random_() % count); }
  bool Chance(unsigned percent) { return Pick(100) < percent; }

  Text Word(bool capital) {
    Text word;
    for (unsigned n = 1 + Pick(4); n > 0; --n) word += kSyllables[Pick(kSyllables.size())];
    // In Unicode А to Я stand 0x20 below а to я (U+044F gives U+042F); ё, U+0451, lies outside
    // that run and is handled apart.
    if (capital && word[0] >= u'а' && word[0] <= u'я') word[0] -= 0x20;
    if (capital && word[0] == u'ё') word[0] = u'Ё';
    return word;
  }

  Text Sentence() {
    Text sentence;
    const unsigned words = 4 + Pick(14);
    for (unsigned i = 0; i < words; ++i) {
      if (i > 0) sentence += Chance(8) ? Text(u", ") : Text(u" ");
      const unsigned kind = Pick(100);
      // Code page 866 has neither « » nor —, so its form writes them in ASCII. It also draws one
      // word here, not two, so with the same seed its text parts from the other forms' at the
      // first quotation.
      if (kind < 4 && form_ != DocumentForm::kTeX866) {
        sentence += Text(1, kOpeningQuote) + Word(false) + u" " + Word(false) + Text(1, kClosingQuote);
      } else if (kind < 4) {
        sentence += u"<<" + Word(false) + u">>";
      } else if (kind < 7) {
        sentence += form_ == DocumentForm::kTeX866 ? Text(u"---") : Text(1, kDash);
      } else if (kind < 9) {
        sentence += Text(1, kNumeroSign) + u"~" + FromAscii(std::to_string(1 + Pick(300)));
      } else if (kind < 14) {
        sentence += FromAscii(kInlineMath[Pick(kInlineMath.size())]);
      } else if (kind < 16) {
        sentence += FromAscii("\\cite{ref" + std::to_string(Pick(40)) + "}");
      } else if (kind < 17) {
        sentence += FromAscii(std::to_string(Pick(100))) + u"\\%";
      } else {
        sentence += Word(i == 0);
      }
    }
    return sentence + (Chance(10) ? u":" : u".");
  }

  void Section() {
    Raw("\\section{");
    Paragraph(Word(true) + u" " + Word(false));
    Raw("}\n\n");
    for (unsigned n = 2 + Pick(5); n > 0; --n) {
      if (Chance(15)) Paragraph(u"% " + Word(true) + u" " + Word(false) + u" " + Word(false) + u"\n");
      Text paragraph;
      for (unsigned s = 2 + Pick(6); s > 0; --s) paragraph += (paragraph.empty() ? u"" : u" ") + Sentence();
      Paragraph(paragraph);
      Raw("\n\n");
      if (Chance(20)) {
        Raw(kDisplayMath[Pick(kDisplayMath.size())]);
        Raw("\n\n");
      }
    }
  }

  void Preamble() {
    if (form_ == DocumentForm::kSW) {
      Raw("%% This document created by Scientific Word (R) Version 3.0\n\n"
          "\\documentclass[12pt,thmsamepage]{article}\n"
          "\\usepackage{amsfonts}\n\\usepackage{amsmath}\n"
          "%TCIDATA{OutputFilter=LATEX.DLL}\n"
          "%TCIDATA{Created=Mon Oct 12 10:15:27 1998}\n"
          "%TCIDATA{LastRevised=Tue Mar 02 18:40:03 1999}\n"
          "%TCIDATA{<META NAME=\"GraphicsSave\" CONTENT=\"32\">}\n"
          "%TCIDATA{<META NAME=\"DocumentShell\" CONTENT=\"General\\Blank Document\">}\n"
          "%TCIDATA{Language=American English}\n"
          "%TCIDATA{CSTFile=LaTeX article (bright).cst}\n\n"
          "\\newtheorem{theorem}{Theorem}\n\\newtheorem{lemma}[theorem]{Lemma}\n"
          "\\input{tcilatex}\n\n\\begin{document}\n\n");
    } else {
      // The name given to inputenc must agree with the code page that Encoded writes.
      Raw(std::string("\\documentclass[12pt]{article}\n\\usepackage[") +
          (form_ == DocumentForm::kTeX866 ? "cp866" : "cp1251") +
          "]{inputenc}\n\\usepackage[russian]{babel}\n\\usepackage{amsmath}\n\n\\begin{document}\n\n");
    }
    Raw("\\title{");
    Paragraph(Word(true) + u" " + Word(false) + u" " + Word(false));
    Raw("}\n\\author{");
    Paragraph(Word(true) + u" " + Word(true));
    Raw("}\n\\maketitle\n\n");
  }

  // Text without Cyrillic, lines ended by "\n", written as it is but with CR LF.
  void Raw(std::string_view ascii) {
    for (char c : ascii) {
      if (c == '\n') {
        out_ += "\r\n";
        column_ = 0;
      } else {
        out_ += c;
        ++column_;
      }
    }
  }

  // The bytes of one character in this form: an escape in SW, one code page byte in TeX.
  std::string Encoded(char16_t c) const {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (form_ == DocumentForm::kSW) {
      constexpr char kHex[] = "0123456789ABCDEF";
      std::string digits;
      // Puts the next hex digit in front each time: U+044F gives F, 4F, then 44F.
      for (unsigned v = c; v != 0 || digits.size() < 2; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xF]);
      return "\\UNICODE{0x" + digits + "}";
    }
    return std::string(1, CodePage::ForNumber(form_ == DocumentForm::kTeX866 ? 866 : 1251).FromUnicode(c));
  }

  // Text broken into lines of about kLineWidth characters: after a blank, or, in SW, inside a word
  // with "%" where the word does not fit.
  void Paragraph(const Text& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'\n') {
        Raw("\n");
        continue;
      }
      const std::string bytes = Encoded(c);
      if (c == u' ') {
        const std::size_t wordEnd = text.find_first_of(u" \n", i + 1);
        std::size_t wordWidth = 0;
        for (std::size_t j = i + 1; j < std::min(wordEnd, text.size()); ++j) wordWidth += Encoded(text[j]).size();
        out_ += ' ';
        ++column_;
        // The next word counts for at most 25, so a long SW word still starts on this line when
        // column_ is 50 or less, and is cut further on. A TeX word is never cut and may run past
        // the width.
        if (column_ + std::min(wordWidth, kLineWidth / 3) > kLineWidth) {
          // In TeX the line end itself reads as the blank; column_ needs no correction, as Raw
          // sets it to 0.
          if (form_ != DocumentForm::kSW) out_.pop_back();
          Raw("\n");
        }
        continue;
      }
      // SW breaks a word only between its letters, so no TeX command or "\%" is cut.
      if (form_ == DocumentForm::kSW && c >= 0x80 && column_ + bytes.size() > kLineWidth && column_ > 0) {
        // TeX skips the line end after "%", so the word stays whole. A 15-byte escape at column 60
        // just fits (75); at 61 the line breaks first.
        out_ += '%';
        Raw("\n");
      }
      out_ += bytes;
      column_ += bytes.size();
    }
  }

  DocumentForm form_;
  std::mt19937 random_;
  std::string out_;
  std::size_t column_ = 0;
};

}  // namespace

std::string MakeDocument(DocumentForm form, std::size_t size, std::uint32_t seed) {
  return Writer(form, seed).Make(size);
}

}  // namespace kirlat::bench
