/*
 * Makes test documents from a size and a seed, and finds what a conversion makes of them. Each
 * generator seeds its own mt19937, whose sequence the standard fixes, so the same arguments give
 * the same text and a failing trial can be repeated. ConvertedAlone depends on that text byte for
 * byte, since the content is part of its key.
 */
#include "tests/robust/documents.h"

#include <map>
#include <random>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {

namespace {

std::string Escape(unsigned codePoint) {
  char text[24];
  // Eight hex digits make 20 characters and the terminator, so 24 bytes hold any 32-bit value;
  // 0x410 gives \UNICODE{0x410}.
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
  std::string text;
  text.reserve(size + 256);
  // The size is checked between lines only, so the text may exceed it but never stops inside an
  // escape; size 0 gives an empty text.
  while (text.size() < size) {
    const unsigned words = random() % 9;
    for (unsigned w = 0; w < words; ++w) {
      if (random() % 5 == 0) {
        text += markup[random() % markup.size()];
      } else {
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
      // Bytes 0xC0 to 0xFF are the letters А to я in code page 1251: kinds 0 to 5 give one, 6 to 8
      // a Latin letter, 9 a blank.
      text += kind < 6 ? static_cast<char>(0xC0 + random() % 64) : kind < 9 ? static_cast<char>('a' + random() % 26) : ' ';
    }
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> Conversion::On(const std::string& file) const {
  std::vector<std::string> arguments = command;
  arguments.push_back(file);
  return arguments;
}

const Conversion& FromSwMerging() {
  static const Conversion conversion{"fromsw merging", {KIRLAT_PROGRAM, "fromsw", "1251"}};
  return conversion;
}

const Conversion& FromSwPlain() {
  static const Conversion conversion{"fromsw without merging", {KIRLAT_DRIVER, "fromsw-plain", "1251"}};
  return conversion;
}

const Conversion& ToSw() {
  static const Conversion conversion{"tosw", {KIRLAT_PROGRAM, "tosw", "1251"}};
  return conversion;
}

std::string ConvertedAlone(const Conversion& conversion, const std::string& content) {
  static std::map<std::pair<std::string, std::string>, std::string> results;
  // The command is not in the key, so conversions that differ must have different names.
  const auto key = std::make_pair(conversion.name, content);
  if (const auto found = results.find(key); found != results.end()) return found->second;
  TempFolder folder;
  folder.Write("paper.tex", content);
  ChildOptions options;
  options.folder = folder.Path();
  const ChildResult run = RunChild(conversion.On("paper.tex"), options);
  if (!run.Succeeded()) throw std::runtime_error(conversion.name + " failed alone: " + run.errors);
  return results[key] = folder.Read("paper.tex");
}

}  // namespace kirlat::testing
