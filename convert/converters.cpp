#include <kirlat/convert.h>

#include <cstdio>

#include <functional>
#include <new>

#include "convert/passes/code_pages.h"
#include "convert/conversion_frame.h"
#include "convert/passes/decoded_text.h"
#include "convert/text/end_mark_warning.h"
#include "convert/passes/escape_decoding.h"
#include "convert/passes/escape_encoding.h"
#include "convert/files/error_numbers.h"
#include "convert/files/file.h"
#include "convert/passes/short_line_merging.h"

namespace kirlat {

SameStreamsError::SameStreamsError()
    : RefusedFileError(
          "Standard input and standard output are one file: the output would go over the text still to be read") {}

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

// The characters that became "?", told as the user would look for the first of them.
Warnings LostCharacterWarnings(const DecodingSummary& summary, int codePage) {
  if (summary.lost == 0) return {};
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(summary.firstLost->codePoint));
  const std::string count = summary.lost == 1 ? "1 character has" : std::to_string(summary.lost) + " characters have";
  return {count + " no place in code page " + std::to_string(codePage) + " and became \"?\"; the first, " +
          codePoint + ", is on line " + std::to_string(summary.firstLost->line) + "."};
}

// The decoding pass of a file, refusing a Russian TeX file, or of a stream, whose text is gone out
// by the time that is known; what it lost is told.
Pass Decoding(int codePage, bool ofAFile) {
  return [codePage, ofAFile, decoder = DecoderFor(codePage)](TextInput& input, TextOutput& output) {
    const DecodingSummary summary = decoder(input, output);
    if (ofAFile && summary.LooksConverted()) throw AlreadyConvertedError();
    return LostCharacterWarnings(summary, codePage);
  };
}

// The encoding pass from the code page numbered `codePage`. UTF-8 text given as 866 or 1251 would
// become escapes of the wrong letters; a stream's are written already when that is known, so the
// filter fails after them.
Pass EncoderFor(int codePage) {
  if (codePage == kUtf8CodePage)
    return [](TextInput& input, TextOutput& output) {
      EncodeEscapesFromUtf8(input, output);
      return Warnings();
    };
  const CodePage& table = CodePage::ForNumber(codePage);
  return [&table](TextInput& input, TextOutput& output) {
    if (EncodeEscapes(input, output, table).utf8Text) throw Utf8TextError();
    return Warnings();
  };
}

// The merge pass for text in the code page numbered `codePage`: its limit counts characters.
Pass MergerFor(int codePage) {
  const MergeCounting counting = codePage == kUtf8CodePage ? MergeCounting::kUtf8Characters : MergeCounting::kBytes;
  return [counting](TextInput& input, TextOutput& output) {
    MergeShortLines(input, output, counting);
    return Warnings();
  };
}

// The decoding pass into the code page numbered `codePage`, a piece at a time.
PieceDecoder PieceDecoderFor(int codePage) {
  if (codePage == kUtf8CodePage) return DecodeEscapesToUtf8Into;
  const CodePage& table = CodePage::ForNumber(codePage);
  return [&table](TextInput& input, DecodingRoom& room, DecodingSummary& summary) {
    return DecodeEscapesInto(input, room, table, summary);
  };
}

// Decoding and merging side by side, where the document is long enough: the decoding on a thread of
// its own and the merge on this one, where it writes the result. The result is written in small
// blocks: it is a tenth of the document, and the memory that large ones would touch is more than
// the other thread and its blocks take. A file's merge ends at a decoding failure, its result being
// of no use then, and a Russian TeX file is refused once it has been read to its end; a stream's
// merge writes the text decoded before a failure, which is then thrown.
Pass DecodingAndMerging(int codePage, bool ofAFile) {
  return [codePage, ofAFile, decoder = PieceDecoderFor(codePage), merge = MergerFor(codePage)](TextInput& document,
                                                                                                  TextOutput& result) {
    result.UseSmallBlocks();
    DecodedText decoded(document, decoder);
    TextInput text(
        [&decoded, ofAFile](char* buffer, std::size_t size) {
          const std::size_t count = decoded.Read(buffer, size);
          if (count == 0 && ofAFile) {
            decoded.ThrowFailure();
            if (decoded.Summary().LooksConverted()) throw AlreadyConvertedError();
          }
          return count;
        },
        DecodedText::kReadSize);
    merge(text, result);
    decoded.ThrowFailure();
    return LostCharacterWarnings(decoded.Summary(), codePage);
  };
}

}  // namespace

Warnings ConvertFromSW(int codePage, bool merge, const std::string& path) {
  const Pass decode = Decoding(codePage, true);
  return WithMemoryFailureAsIoError([&] {
    return merge ? ConvertInPlace(path, DecodingAndMerging(codePage, true), decode)
                 : ConvertInPlace(path, decode, Pass());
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
Warnings Filter(File& source, File& sink, const Pass& pass) {
  TextInput text(source);
  TextOutput result(sink);
  Warnings warnings;
  try {
    warnings = pass(text, result);
  } catch (...) {
    result.Flush();
    throw;
  }
  result.Flush();
  if (const auto mark = text.EndMark()) AddEndMarkWarning(*mark, text.SkipAfterEndMark(), false, warnings);
  return warnings;
}

// Our own descriptors of the streams: a closed one is a failure at once, before anything opens a
// descriptor that would take its number. Output into the file that is being read would read its
// own output and grow for ever, and is refused as cat refuses it.
struct Streams {
  File source;
  File sink;

  Streams(int input, int output) : source(File::Duplicate(input, kStream)), sink(File::Duplicate(output, kStream)) {
    const FileStatus in = source.Status(), out = sink.Status();
    if (out.kind == FileKind::kRegular && SameFile(in, out)) throw SameStreamsError();
  }
};

Warnings Filter(int input, int output, const Pass& pass) {
  Streams streams(input, output);
  return Filter(streams.source, streams.sink, pass);
}

}  // namespace

Warnings FilterFromSW(int codePage, bool merge, int input, int output) {
  const Pass pass = merge ? DecodingAndMerging(codePage, false) : Decoding(codePage, false);
  return WithMemoryFailureAsIoError([&] { return Filter(input, output, pass); });
}

Warnings FilterToSW(int codePage, int input, int output) {
  const Pass encode = EncoderFor(codePage);
  return WithMemoryFailureAsIoError([&] { return Filter(input, output, encode); });
}

}  // namespace kirlat
