// The decoding pass on any bytes, into each code page, into a file or into memory a small room at a
// time as the merge reads it (so that the ends of the pieces fall everywhere), both ways of looking
// at the text (in blocks, and a byte at a time as on a processor without SSE2): no crash, no
// sanitizer report, never more bytes out than in, UTF-8 too; both ways write the same text, count
// the same escapes, plain bytes above 0x7F and lost characters, and stop with the same message;
// and into memory the text, up to a failure too, is the one written into a file.

#include <fcntl.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <tuple>

#include "convert/passes/byte_blocks.h"
#include "convert/passes/escape_decoding.h"
#include "tests/fuzz/memory_text.h"

namespace {

using namespace kirlat;

struct Decoded {
  std::string text;     // what the output file holds, after a failure too
  std::string failure;  // the message of the error that stopped the pass
  DecodingSummary summary;
};

bool Same(const Decoded& a, const Decoded& b) {
  const auto seen = [](const Decoded& d) {
    const DecodingSummary& s = d.summary;
    return std::tuple(d.text, d.failure, s.escapes, s.plainHighBytes, s.lost, s.firstLost.has_value(),
                      s.firstLost ? s.firstLost->codePoint : 0, s.firstLost ? s.firstLost->line : 0);
  };
  return seen(a) == seen(b);
}

// Into a file; what came before a failure is in the file, as for any failure.
void DecodeIntoFile(TextInput& input, int codePage, Decoded& decoded) {
  fuzzing::MemoryFile out;
  File outFile = out.Open(O_WRONLY);
  TextOutput output(outFile);
  try {
    decoded.summary = codePage == kUtf8CodePage ? DecodeEscapesToUtf8(input, output)
                                                : DecodeEscapes(input, output, CodePage::ForNumber(codePage));
  } catch (const std::exception&) {
    output.Close();
    decoded.text = out.Content();
    throw;
  }
  output.Close();
  decoded.text = out.Content();
}

// Into memory, `room` bytes at a time; what the failing call made before the failure is counted in
// its room, and kept, as the merge reads it.
void DecodeIntoMemory(TextInput& input, int codePage, std::size_t room, Decoded& decoded) {
  std::string piece(room, '\0');
  for (;;) {
    DecodingRoom memory{piece.data(), piece.data() + room};
    try {
      const std::size_t written =
          codePage == kUtf8CodePage
              ? DecodeEscapesToUtf8Into(input, memory, decoded.summary)
              : DecodeEscapesInto(input, memory, CodePage::ForNumber(codePage), decoded.summary);
      if (written == 0) return;
    } catch (const std::exception&) {
      decoded.text.append(piece.data(), memory.at);
      throw;
    }
    decoded.text.append(piece.data(), memory.at);
  }
}

// `room` 0 for a file.
Decoded DecodeOneWay(std::string_view bytes, int codePage, std::size_t room, bool portable) {
  UsePortableBlocks(portable);
  fuzzing::MemoryFile in(bytes);
  File inFile = in.Open(O_RDONLY);
  TextInput input(inFile);
  Decoded decoded;
  try {
    if (room == 0)
      DecodeIntoFile(input, codePage, decoded);
    else
      DecodeIntoMemory(input, codePage, room, decoded);
  } catch (const NumberFormatError& error) {
    decoded.failure = error.what();  // a malformed escape
  } catch (const RefusedFileError& error) {
    decoded.failure = error.what();  // an escape of no character in UTF-8, or of the end-of-text mark
  }
  UsePortableBlocks(false);
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr int kCodePages[] = {866, 1251, kUtf8CodePage};
  const int codePage = kCodePages[data[0] % 3];
  // A file for half the inputs, rooms of 5 bytes (more than the longest character) to 47 for the rest.
  const unsigned choice = data[0] / 3u;
  const std::size_t room = choice % 2 == 0 ? 0 : 5 + choice / 2;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Decoded inBlocks = DecodeOneWay(bytes, codePage, room, false);
  // Each escape becomes one byte and every other byte is copied: the result is never longer.
  if (inBlocks.text.size() > fuzzing::TextOf(data + 1, size - 1).size()) std::abort();
  if (!Same(inBlocks, DecodeOneWay(bytes, codePage, room, true))) std::abort();
  // Into memory, the text and the failure are the file's, up to the failing escape.
  if (room != 0) {
    const Decoded inAFile = DecodeOneWay(bytes, codePage, 0, false);
    if (std::tie(inBlocks.text, inBlocks.failure) != std::tie(inAFile.text, inAFile.failure)) std::abort();
  }
  return 0;
}
