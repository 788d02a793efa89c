#pragma once

#include <cstdint>
#include <string_view>

#include "convert/passes/short_line_merging.h"

namespace kirlat {

// What TeX takes for a letter in a control word's name. pdflatex reads a Russian TeX file byte by
// byte and takes only the ASCII letters; LuaLaTeX and XeLaTeX read UTF-8 and take every Unicode
// letter (general category L), here those of the Latin, Greek and Cyrillic blocks, which are what
// a Russian paper holds.
constexpr bool IsAsciiLetter(char byte) { return static_cast<unsigned char>((byte | 0x20) - 'a') < 26; }
bool IsUnicodeLetter(std::uint32_t codePoint);

// How the merge joins the text before a "%" that breaks a line to what follows on the next line,
// past its leading blanks and tabs, or moves a broken piece to its front: as it stands; with a
// blank in the place of the "%", where the text ends in a control word that the next letter would
// otherwise lengthen and the blank is skipped by TeX in every reading; or not at all, where the
// control word ends in letters that only one reading takes for letters, and the blank would be read
// as a space by the other.
enum class SignJoin { kAsItStands, kWithBlank, kApart };

// Could the byte be a letter or a part of one? Where neither byte at the join could, the text joins
// as it stands, told inline: most joins are of Cyrillic words, which in code pages 866 and 1251
// are no letters to pdflatex.
constexpr bool MayBeLetter(char byte, MergeCounting counting) {
  return IsAsciiLetter(byte) || (counting == MergeCounting::kUtf8Characters && static_cast<unsigned char>(byte) >= 0x80);
}

SignJoin JoinAfterLetters(std::string_view before, std::string_view after, MergeCounting counting);

// Does the text end in a control word in either reading? In UTF-8 LuaLaTeX's letters take in
// pdflatex's, so its reading tells.
bool EndsInControlWord(std::string_view text, MergeCounting counting);

inline SignJoin JoinAtSign(std::string_view before, std::string_view after, MergeCounting counting) {
  if (before.empty() || after.empty() || !MayBeLetter(before.back(), counting) || !MayBeLetter(after.front(), counting))
    return SignJoin::kAsItStands;
  return JoinAfterLetters(before, after, counting);
}

}  // namespace kirlat
