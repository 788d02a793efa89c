// Writes a made-up document for the benchmarks:  kirlat_document sw|tex866|tex1251 SIZE SEED FILE
// SIZE in bytes, or with a K or M suffix (1024-based).

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/document_generator.h"

namespace {

std::size_t SizeOf(const std::string& text) {
  std::size_t end = 0;
  // stoull stores in `end` where the number stopped, and the rest is the suffix: "64K" gives 64
  // and "K", so 64 << 10, or 65536. Text that starts with no number throws, as do "64k" and
  // "64KB".
  const std::size_t number = std::stoull(text, &end);
  const std::string suffix = text.substr(end);
  if (suffix.empty()) return number;
  if (suffix == "K") return number << 10;
  if (suffix == "M") return number << 20;
  throw std::invalid_argument("size suffix " + suffix);
}

}  // namespace

int main(int argc, char** argv) {
  using kirlat::bench::DocumentForm;
  const std::string usage = "usage: kirlat_document sw|tex866|tex1251 SIZE SEED FILE";
  if (argc != 5) {
    std::cerr << usage << '\n';
    return 2;
  }
  const std::string form = argv[1];
  DocumentForm kind;
  if (form == "sw") kind = DocumentForm::kSW;
  else if (form == "tex866") kind = DocumentForm::kTeX866;
  else if (form == "tex1251") kind = DocumentForm::kTeX1251;
  else {
    std::cerr << usage << '\n';
    return 2;
  }
  // A size or seed that cannot be read throws and ends in the handler with the usage and status 2;
  // a file that cannot be written gives status 1.
  try {
    const std::string bytes = kirlat::bench::MakeDocument(kind, SizeOf(argv[2]), std::stoul(argv[3]));
    std::FILE* file = std::fopen(argv[4], "wb");
    // fclose belongs to the test because buffered bytes may be written only then, so a full disk
    // can first show there.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
      std::perror(argv[4]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "kirlat_document: " << error.what() << '\n' << usage << '\n';
    return 2;
  }
  return 0;
}
