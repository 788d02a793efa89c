/*
 * Makes texts for tests from a size and a seed. The same pair gives the same text again, because
 * std::mt19937 is fixed by the standard and its numbers are used directly with %; adding or moving
 * a draw changes everything after it.
 */
#include "tests/support/documents.h"

#include <cstdio>
#include <random>


namespace kirlat::testing {

namespace {

std::string Escape(unsigned codePoint) {
  // Eight hex digits, the longest case, take 20 characters and the closing null.
  char text[24];
  std::snprintf(text, sizeof text, "\\UNICODE{0x%X}", codePoint);
  return text;
}

// Ends a line the way SW documents break their paragraphs, so that the merge pass has work.
std::string LineEnd(std::mt19937& random) {
  switch (random() % 4) {
    case 0: return " \r\n";
    case 1: return "%\r\n";
    default: return "\r\n";
  }
}

}  // namespace

std::string SwDocument(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  const std::vector<std::string> markup = {"\\section{", "}", "$x^2$", "\\emph{", "50\\%", "% note", "\\\\"};
  std::string text = Escape(0x410);
  text.reserve(size + 256);
  while (text.size() < size) {
    const unsigned words = random() % 9;
    for (unsigned w = 0; w < words; ++w) {
      if (random() % 5 == 0) {
        text += markup[random() % markup.size()];
      } else {
        // Two to seven letters from 0x410 to 0x44F, all with three digits; the signs below add two
        // digits (0xAB) and four (0x2116).
        for (unsigned n = 2 + random() % 6; n > 0; --n) text += Escape(0x410 + random() % 64);
      }
      if (random() % 17 == 0) text += Escape(random() % 2 ? 0xAB : 0x2116);
      if (w + 1 < words) text += ' ';
    }
    text += LineEnd(random);
  }
  return text;
}

std::string RussianTexDocument(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  text.reserve(size + 256);
  while (text.size() < size) {
    for (unsigned n = random() % 70; n > 0; --n) {
      const unsigned kind = random() % 10;
      // Of ten draws about six give 0xC0 to 0xFF, the Russian letters А to я in code page 1251,
      // three a Latin letter and one a blank.
      text += kind < 6 ? static_cast<char>(0xC0 + random() % 64) : kind < 9 ? static_cast<char>('a' + random() % 26) : ' ';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace kirlat::testing
