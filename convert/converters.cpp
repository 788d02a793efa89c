#include <kirlat/convert.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>

#include <exception>
#include <new>
#include <thread>

#include "code_pages.h"
#include "conversion_frame.h"
#include "escape_decoding.h"
#include "escape_encoding.h"
#include "file.h"
#include "io_error.h"
#include "short_line_merging.h"

namespace kirlat {

namespace {

// A line too long for the memory there is ends the conversion like any other failure, with a
// message of ours rather than the library's.
template <typename Conversion>
auto WithMemoryFailureAsIoError(Conversion conversion) {
  try {
    return conversion();
  } catch (const std::bad_alloc&) {
    throw IoError(error_number::kNotEnoughMemory);
  }
}

}  // namespace

Warnings ConvertFromSW(int codePage, bool merge, const std::string& path) {
  const CodePage& table = CodePage::ForNumber(codePage);
  const auto decode = [&](TextInput& input, TextOutput& output) {
    if (DecodeEscapes(input, output, table).LooksConverted()) throw AlreadyConvertedError();
  };
  return WithMemoryFailureAsIoError([&] { return ConvertInPlace(path, decode, merge ? Pass(MergeShortLines) : Pass()); });
}

Warnings ConvertToSW(int codePage, const std::string& path) {
  const CodePage& table = CodePage::ForNumber(codePage);
  const auto encode = [&](TextInput& input, TextOutput& output) { EncodeEscapes(input, output, table); };
  return WithMemoryFailureAsIoError([&] { return ConvertInPlace(path, encode, Pass()); });
}

namespace {

// How the filters' streams are named in messages: as the command line names standard input.
constexpr const char* kStream = "-";

// One pass from `source` to `sink`; what it wrote is flushed even when it fails.
void Filter(File& source, File& sink, const Pass& pass) {
  TextInput text(source);
  TextOutput result(sink);
  try {
    pass(text, result);
  } catch (...) {
    result.Flush();
    throw;
  }
  result.Flush();
}

void Filter(int input, int output, const Pass& pass) {
  File source = File::Duplicate(input, kStream);
  File sink = File::Duplicate(output, kStream);
  Filter(source, sink, pass);
}

// The decoder's writes into a pipe whose reader has gone fail with EPIPE instead of raising SIGPIPE,
// which would end the whole program; the signal, directed at this thread, dies with it.
void BlockBrokenPipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// The decoding pass and the merge pass run side by side, joined by a pipe, so that a stream of any
// length is converted with the memory of the two passes alone. A failure of either ends both: the
// decoder's error after the merge has written what came before it, the merge's at once.
void FilterDecodedAndMerged(int input, int output, const CodePage& table) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) ThrowIoError(errno, kStream);
  File decodedIn = File::Adopt(ends[0], kStream);
  File decodedOut = File::Adopt(ends[1], kStream);

  std::exception_ptr decodingError;
  std::thread decoding([&] {
    BlockBrokenPipeSignal();
    try {
      File source = File::Duplicate(input, kStream);
      Filter(source, decodedOut, [&](TextInput& in, TextOutput& out) { DecodeEscapes(in, out, table); });
    } catch (...) {
      decodingError = std::current_exception();
    }
    decodedOut = File();  // the end of the decoded text for the merge
  });
  try {
    File sink = File::Duplicate(output, kStream);
    Filter(decodedIn, sink, MergeShortLines);
  } catch (...) {
    decodedIn = File();  // the decoder's next write fails, and it ends
    decoding.join();
    throw;
  }
  decoding.join();
  if (decodingError) std::rethrow_exception(decodingError);
}

}  // namespace

void FilterFromSW(int codePage, bool merge, int input, int output) {
  const CodePage& table = CodePage::ForNumber(codePage);
  WithMemoryFailureAsIoError([&] {
    if (merge) return FilterDecodedAndMerged(input, output, table);
    Filter(input, output, [&](TextInput& in, TextOutput& out) { DecodeEscapes(in, out, table); });
  });
}

void FilterToSW(int codePage, int input, int output) {
  const CodePage& table = CodePage::ForNumber(codePage);
  WithMemoryFailureAsIoError(
      [&] { Filter(input, output, [&](TextInput& in, TextOutput& out) { EncodeEscapes(in, out, table); }); });
}

}  // namespace kirlat
