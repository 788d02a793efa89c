// The three passes on made-up documents in a temporary folder, read through the page cache and
// written to /dev/null: what the passes cost, not what the disk does with their output (that is
// bench/compare.sh's part). Bytes/second are of the input.
//   kirlat_pass_benchmarks [--document_size=BYTES] [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/document_generator.h"
#include "convert/passes/byte_blocks.h"
#include "convert/passes/code_pages.h"
#include "convert/passes/decoded_text.h"
#include "convert/passes/escape_decoding.h"
#include "convert/passes/escape_encoding.h"
#include "convert/files/file.h"
#include "convert/passes/short_line_merging.h"
#include "convert/passes/utf8_sequences.h"
#include "tests/support/temp_folder.h"

namespace {

using kirlat::File;
using kirlat::TextInput;
using kirlat::TextOutput;
using kirlat::bench::DocumentForm;

std::size_t documentSize = 16 << 20;

// One pass from file to file; the size of the input. The input can be read again, as a conversion's
// is, so that the decoders count no lines until a message asks for one.
template <typename Pass>
std::size_t RunOnce(const std::string& from, const std::string& to, Pass pass) {
  File input = File::OpenToRead(from);
  File output = File::OpenToWrite(to);
  TextInput in([&input](char* buffer, std::size_t size) { return input.Read(buffer, size); },
               [&input](std::uint64_t offset, char* buffer, std::size_t size) { return input.ReadAt(offset, buffer, size); });
  TextOutput out(output);
  pass(in, out);
  out.Flush();
  return static_cast<std::size_t>(input.Status().size);
}

void Decode1251(TextInput& in, TextOutput& out) { kirlat::DecodeEscapes(in, out, kirlat::CodePage::ForNumber(1251)); }

// A text of code page 1251 in UTF-8: the same characters in more bytes.
std::string InUtf8(const std::string& text) {
  const kirlat::CodePage& codePage = kirlat::CodePage::ForNumber(1251);
  std::string utf8;
  for (const char c : text) {
    char bytes[4];
    utf8.append(bytes, kirlat::WriteUtf8(bytes, codePage.ToUnicode(static_cast<unsigned char>(c))));
  }
  return utf8;
}

// The documents, made once per run of the program: an SW document, its decoding (the merge pass's
// input) and Russian TeX in each code page, the same paper in 1251 and UTF-8.
class Documents {
 public:
  static const Documents& Get() {
    static const Documents documents;
    return documents;
  }

 private:
  kirlat::testing::TempFolder folder_;  // before the paths, which are made from it

 public:
  const std::string sw = folder_ / "sw.tex";
  const std::string decoded = folder_ / "decoded.tex";
  const std::string decodedUtf8 = folder_ / "decodedutf8.tex";
  const std::string tex1251 = folder_ / "tex1251.tex";
  const std::string tex866 = folder_ / "tex866.tex";
  const std::string texUtf8 = folder_ / "texutf8.tex";
  const std::string output = "/dev/null";

 private:
  Documents() {
    kirlat::testing::WriteFile(sw, kirlat::bench::MakeDocument(DocumentForm::kSW, documentSize, 1));
    kirlat::testing::WriteFile(tex1251, kirlat::bench::MakeDocument(DocumentForm::kTeX1251, documentSize, 1));
    kirlat::testing::WriteFile(tex866, kirlat::bench::MakeDocument(DocumentForm::kTeX866, documentSize, 1));
    kirlat::testing::WriteFile(texUtf8, InUtf8(kirlat::testing::ReadFile(tex1251)));
    RunOnce(sw, decoded, Decode1251);
    RunOnce(sw, decodedUtf8, [](TextInput& in, TextOutput& out) { kirlat::DecodeEscapesToUtf8(in, out); });
  }
};

template <typename Pass>
void RunPass(benchmark::State& state, const std::string& input, Pass pass) {
  const std::string& output = Documents::Get().output;
  std::size_t bytes = 0;
  for (auto _ : state) bytes += RunOnce(input, output, pass);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void DecodeEscapes1251(benchmark::State& state) { RunPass(state, Documents::Get().sw, Decode1251); }

void DecodeEscapesUtf8(benchmark::State& state) {
  RunPass(state, Documents::Get().sw, [](TextInput& in, TextOutput& out) { kirlat::DecodeEscapesToUtf8(in, out); });
}

// The decoding passes the portable way, a byte at a time where the processor's way takes blocks:
// the way of a processor without SSE2, which the tests compare with the blocks.
template <typename Pass>
void RunPortably(benchmark::State& state, Pass pass) {
  kirlat::UsePortableBlocks(true);
  RunPass(state, Documents::Get().sw, pass);
  kirlat::UsePortableBlocks(false);
}

void DecodeEscapes1251Portable(benchmark::State& state) { RunPortably(state, Decode1251); }

void DecodeEscapesUtf8Portable(benchmark::State& state) {
  RunPortably(state, [](TextInput& in, TextOutput& out) { kirlat::DecodeEscapesToUtf8(in, out); });
}

// The merge's time for each line of its input, beside its bytes per second.
void CountTimePerLine(benchmark::State& state, const std::string& input) {
  const std::string text = kirlat::testing::ReadFile(input);
  state.counters["per_line"] = benchmark::Counter(static_cast<double>(std::count(text.begin(), text.end(), '\r')),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void MergeShortLines(benchmark::State& state) {
  RunPass(state, Documents::Get().decoded, [](TextInput& in, TextOutput& out) { kirlat::MergeShortLines(in, out); });
  CountTimePerLine(state, Documents::Get().decoded);
}

// The merge of the same paper in UTF-8, where the limit counts characters: the time compares with
// MergeShortLines, the bytes per second do not.
void MergeShortLinesUtf8(benchmark::State& state) {
  RunPass(state, Documents::Get().decodedUtf8, [](TextInput& in, TextOutput& out) {
    kirlat::MergeShortLines(in, out, kirlat::MergeCounting::kUtf8Characters);
  });
  CountTimePerLine(state, Documents::Get().decodedUtf8);
}

// Decoding and merging side by side, as fromsw with merging runs them: the decoding on a thread of
// its own, the merge reading its text from memory as it is made. The time is the clock's, and the
// CPU time that of both threads.
void DecodeAndMerge(TextInput& in, TextOutput& out, kirlat::PieceDecoder decoder, kirlat::MergeCounting counting) {
  kirlat::DecodedText decoded(in, std::move(decoder));
  TextInput text([&decoded](char* buffer, std::size_t size) { return decoded.Read(buffer, size); },
                 kirlat::DecodedText::kReadSize);
  kirlat::MergeShortLines(text, out, counting);
}

void DecodeAndMerge1251(benchmark::State& state) {
  RunPass(state, Documents::Get().sw, [](TextInput& in, TextOutput& out) {
    DecodeAndMerge(in, out, [](TextInput& input, kirlat::DecodingRoom& room, kirlat::DecodingSummary& summary) {
      return kirlat::DecodeEscapesInto(input, room, kirlat::CodePage::ForNumber(1251), summary);
    }, kirlat::MergeCounting::kBytes);
  });
}

void DecodeAndMergeUtf8(benchmark::State& state) {
  RunPass(state, Documents::Get().sw, [](TextInput& in, TextOutput& out) {
    DecodeAndMerge(in, out, kirlat::DecodeEscapesToUtf8Into, kirlat::MergeCounting::kUtf8Characters);
  });
}

void EncodeEscapes1251(benchmark::State& state) {
  RunPass(state, Documents::Get().tex1251, [](TextInput& in, TextOutput& out) {
    kirlat::EncodeEscapes(in, out, kirlat::CodePage::ForNumber(1251));
  });
}

// The paper of EncodeEscapes1251 in more bytes: the time compares, the bytes per second do not.
void EncodeEscapesUtf8(benchmark::State& state) {
  RunPass(state, Documents::Get().texUtf8,
          [](TextInput& in, TextOutput& out) { kirlat::EncodeEscapesFromUtf8(in, out); });
}

void EncodeEscapes866(benchmark::State& state) {
  RunPass(state, Documents::Get().tex866, [](TextInput& in, TextOutput& out) {
    kirlat::EncodeEscapes(in, out, kirlat::CodePage::ForNumber(866));
  });
}

BENCHMARK(DecodeEscapes1251)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeEscapesUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeEscapes1251Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeEscapesUtf8Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeShortLinesUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeAndMerge1251)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(DecodeAndMergeUtf8)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(EncodeEscapes1251)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeEscapes866)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeEscapesUtf8)->Unit(benchmark::kMillisecond);

// Takes --document_size=BYTES out of the arguments, leaving the rest to Google Benchmark.
void TakeDocumentSize(int& argc, char** argv) {
  constexpr std::string_view kFlag = "--document_size=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with(kFlag))
      documentSize = std::stoull(argv[i] + kFlag.size());
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  TakeDocumentSize(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
