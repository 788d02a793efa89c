#include <kirlat/convert.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>

#include <exception>
#include <functional>
#include <new>
#include <thread>

#include "code_pages.h"
#include "conversion_frame.h"
#include "decoded_text.h"
#include "escape_decoding.h"
#include "escape_encoding.h"
#include "file.h"
#include "io_error.h"
#include "short_line_merging.h"

namespace kirlat {

Utf8TextError::Utf8TextError()
    : RefusedFileError("The file is UTF-8 text; convert it with code page " + std::to_string(kUtf8CodePage)) {}

namespace {

// Memory that cannot be had (a buffer, a thread's stack under a tight limit) ends the conversion
// like any other failure, with a message of ours rather than the library's.
template <typename Conversion>
auto WithMemoryFailureAsIoError(Conversion conversion) {
  try {
    return conversion();
  } catch (const std::bad_alloc&) {
    throw IoError(error_number::kNotEnoughMemory);
  }
}

using Decoder = std::function<DecodingSummary(TextInput& input, TextOutput& output)>;

// The decoding pass into the code page numbered `codePage`.
Decoder DecoderFor(int codePage) {
  if (codePage == kUtf8CodePage) return DecodeEscapesToUtf8;
  const CodePage& table = CodePage::ForNumber(codePage);
  return [&table](TextInput& input, TextOutput& output) { return DecodeEscapes(input, output, table); };
}

// The encoding pass from the code page numbered `codePage`. UTF-8 text given as 866 or 1251 would
// become escapes of the wrong letters; a stream's are written already when that is known, so the
// filter fails after them.
Pass EncoderFor(int codePage) {
  if (codePage == kUtf8CodePage) return EncodeEscapesFromUtf8;
  const CodePage& table = CodePage::ForNumber(codePage);
  return [&table](TextInput& input, TextOutput& output) {
    if (EncodeEscapes(input, output, table).utf8Text) throw Utf8TextError();
  };
}

// The merge pass for text in the code page numbered `codePage`: its limit counts characters.
Pass MergerFor(int codePage) {
  const MergeCounting counting = codePage == kUtf8CodePage ? MergeCounting::kUtf8Characters : MergeCounting::kBytes;
  return [counting](TextInput& input, TextOutput& output) { MergeShortLines(input, output, counting); };
}

// The decoding pass into the code page numbered `codePage`, a piece at a time.
PieceDecoder PieceDecoderFor(int codePage) {
  if (codePage == kUtf8CodePage) return DecodeEscapesToUtf8Into;
  const CodePage& table = CodePage::ForNumber(codePage);
  return [&table](TextInput& input, char* out, std::size_t room, DecodingSummary& summary) {
    return DecodeEscapesInto(input, out, room, table, summary);
  };
}

// Decoding and merging in one pass: the merge reads the decoded text as it is made.
Pass DecodingAndMerging(int codePage) {
  return [decoder = PieceDecoderFor(codePage), merge = MergerFor(codePage)](TextInput& document, TextOutput& result) {
    DecodedText decoded(document, decoder);
    TextInput text(
        [&decoded](char* buffer, std::size_t size) {
          const std::size_t count = decoded.Read(buffer, size);
          if (count == 0 && decoded.Summary().LooksConverted()) throw AlreadyConvertedError();
          return count;
        },
        DecodedText::kReadSize);
    merge(text, result);
  };
}

}  // namespace

Warnings ConvertFromSW(int codePage, bool merge, const std::string& path) {
  const Decoder decoder = DecoderFor(codePage);
  const Pass decode = [&](TextInput& input, TextOutput& output) {
    if (decoder(input, output).LooksConverted()) throw AlreadyConvertedError();
  };
  return WithMemoryFailureAsIoError([&] {
    return merge ? ConvertInPlace(path, DecodingAndMerging(codePage), decode) : ConvertInPlace(path, decode, Pass());
  });
}

Warnings ConvertToSW(int codePage, const std::string& path) {
  const Pass encode = EncoderFor(codePage);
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
void FilterDecodedAndMerged(int input, int output, const Decoder& decoder, const Pass& merger) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) ThrowIoError(errno, kStream);
  File decodedIn = File::Adopt(ends[0], kStream);
  File decodedOut = File::Adopt(ends[1], kStream);

  std::exception_ptr decodingError;
  std::thread decoding([&] {
    BlockBrokenPipeSignal();
    try {
      File source = File::Duplicate(input, kStream);
      Filter(source, decodedOut, [&](TextInput& in, TextOutput& out) { decoder(in, out); });
    } catch (...) {
      decodingError = std::current_exception();
    }
    decodedOut = File();  // the end of the decoded text for the merge
  });
  try {
    File sink = File::Duplicate(output, kStream);
    Filter(decodedIn, sink, merger);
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
  const Decoder decoder = DecoderFor(codePage);
  WithMemoryFailureAsIoError([&] {
    if (merge) return FilterDecodedAndMerged(input, output, decoder, MergerFor(codePage));
    Filter(input, output, [&](TextInput& in, TextOutput& out) { decoder(in, out); });
  });
}

void FilterToSW(int codePage, int input, int output) {
  const Pass encode = EncoderFor(codePage);
  WithMemoryFailureAsIoError([&] { Filter(input, output, encode); });
}

}  // namespace kirlat
