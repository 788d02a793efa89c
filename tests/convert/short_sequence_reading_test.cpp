// Reading blocks of sequences of one to three bytes at once must encode what reading sequence by
// sequence encodes, and refuse the same texts at the same byte, whatever stands where in a block.

#include "convert/passes/short_sequence_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <kirlat/convert.h>
#include "convert/passes/escape_encoding.h"
#include "convert/passes/utf8_sequences.h"
#include "tests/convert/memory_document.h"
#include "tests/convert/pass_runner.h"

namespace kirlat {
namespace {

using testing::Shown;

// The UTF-8 pass from memory to memory, for the many texts below.
std::string Encoded(const std::string& input) {
  testing::MemoryDocument source(input);
  TextInput in([&](char* buffer, std::size_t size) { return source.Read(buffer, size); });
  std::string encoded;
  TextOutput out([&encoded](const char* data, std::size_t size) { encoded.append(data, size); });
  EncodeEscapesFromUtf8(in, out);
  out.Flush();
  return encoded;
}

// The UTF-8 pass's output, or the message of its refusal, read by blocks where the processor can or
// by sequences only.
std::string EncodedOrRefused(bool portable, const std::string& input) {
  UsePortableShortSequenceReading(portable);
  std::string result;
  try {
    result = Encoded(input);
  } catch (const InvalidUtf8Error& error) {
    result = std::string("refused: ") + error.what();
  }
  UsePortableShortSequenceReading(false);
  return result;
}

// Russian text in UTF-8, its repeated pattern cut to `size` bytes. The patterns' sequences fall at
// every place of a block, the last byte included, so that the bytes after a block continue a
// sequence: the letters' alone, and with three-byte sequences among them, whose patterns have odd
// lengths for those to cross the blocks' ends in each way.
std::string Background(const std::string& pattern, std::size_t size) {
  std::string text;
  while (text.size() < size) text += pattern;
  return text.substr(0, size);
}

const std::string kLetters = "\xD0\x94" "a\xD1\x8F \xD1\x91";
const std::string kLettersAndDash = "\xD0\x94" "a\xD1\x8F \xE2\x80\x94\xD1\x91";
// Three-byte sequences of five lead bytes, several to a block: the blocks take those of punctuation
// (E2) alone, so the others stop them, and the pass goes on sequence by sequence among them.
const std::string kManyLeads = "\xD0\x94" "a \xE0\xB8\x81\xE1\xBA\x9E\xE2\x80\x94\xE4\xB8\x80\xEF\xBF\xBD";

// Each byte from 0x80 up, alone and followed by continuation bytes, at every place of three
// blocks, at the start of the text and around the end of the pass's first piece, amid either
// background: valid and invalid sequences, sequences cut short, continuation bytes that no lead
// claims, and the background's own sequences cut in two. The pairs of continuation bytes are the
// edges where a lead of three bytes E0 stops being overlong (9F, A0) and ED starts being a
// surrogate, and the lowest and highest.
TEST(ShortSequenceReading, EncodesAndRefusesAsSequenceBySequence) {
  const std::string tails[] = {"",         "\x80",     "\x80\xBF",    "\x9F\xBF",
                               "\xA0\x80", "\xBF\xBF", "\xBF\x80\x80"};
  for (const std::string& pattern : {kLetters, kLettersAndDash}) {
    for (const std::size_t prefix : {std::size_t{0}, std::size_t{1000}}) {
      for (std::size_t at = 0; at < 3 * kShortSequenceBlock; ++at) {
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
          for (const std::string& tail : tails) {
            const std::string input = Background(pattern, prefix + at) + static_cast<char>(byte) + tail +
                                      Background(pattern, 2 * kShortSequenceBlock);
            ASSERT_EQ(EncodedOrRefused(false, input), EncodedOrRefused(true, input)) << Shown(input);
          }
        }
      }
    }
  }
}

// Text that blocks read whole, of every length up to a few blocks and past the end of a piece.
TEST(ShortSequenceReading, EveryLengthOfShortSequences) {
  for (const std::string& pattern : {kLetters, kLettersAndDash, kManyLeads}) {
    for (std::size_t size = 0; size <= 1100; ++size) {
      const std::string input = Background(pattern, size);
      ASSERT_EQ(EncodedOrRefused(false, input), EncodedOrRefused(true, input)) << Shown(input);
    }
  }
}

// Of the three-byte sequences, blocks are read of those of punctuation alone, wherever one stands
// in a block, and the reading tells when it wrote one: the caller has the escapes of no others made,
// and those of punctuation only when told. On either side of the range, and at its edges, the
// reading stops before the block that holds the sequence.
TEST(ShortSequenceReading, ReadsThreeByteSequencesOfPunctuationAloneAndTellsThem) {
  struct Case {
    std::uint32_t codePoint;
    bool punctuation;
  };
  const Case cases[] = {{0x800, false},  {0x1FFF, false}, {0x2000, true},  {0x2014, true},
                        {0x2116, true},  {0x2FFF, true},  {0x3000, false}, {0xFFFF, false}};
  for (const Case& c : cases) {
    for (std::size_t at = 0; at < 3 * kShortSequenceBlock; ++at) {
      std::string before = Background(kLetters, at);
      if (!before.empty() && (before.back() & 0xC0) == 0xC0) before.back() = 'b';  // no sequence cut short
      char sequence[kLongestUtf8Sequence];
      const std::string input = before + std::string(sequence, WriteUtf8(sequence, c.codePoint)) +
                                Background(kLetters, 2 * kShortSequenceBlock);
      std::vector<std::uint16_t> codePoints(input.size() + 8);
      std::size_t count = 0;
      bool punctuation = false;
      const std::size_t read =
          ReadShortSequences(input, input.size() - kShortSequenceReach, codePoints.data(), count, punctuation);
      if (read == 0) continue;  // a processor whose blocks are not read so
      const auto written = codePoints.begin() + static_cast<std::ptrdiff_t>(count);
      ASSERT_EQ(std::find(codePoints.begin(), written, c.codePoint) != written, c.punctuation) << Shown(input);
      ASSERT_EQ(punctuation, c.punctuation) << Shown(input);
      if (!c.punctuation) {
        ASSERT_LE(read, at) << Shown(input);
      }
    }
  }
}

}  // namespace
}  // namespace kirlat
