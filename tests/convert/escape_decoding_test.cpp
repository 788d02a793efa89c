#include "convert/passes/escape_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include <kirlat/convert.h>
#include "convert/passes/byte_blocks.h"
#include "convert/passes/decoded_text.h"
#include "tests/convert/frame_checks.h"
#include "tests/convert/memory_document.h"
#include "tests/convert/code_page_passes.h"
#include "tests/convert/pass_runner.h"
#include "tests/support/documents.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::Decoded;
using testing::RunPass;
using testing::Shown;
using testing::TempFolder;

std::string Bytes(const char* text, std::size_t size) { return std::string(text, size); }

struct DecodeCase {
  int codePage;
  std::string input;
  std::string output;
};

TEST(DecodeEscapes, EdgeCases) {
  const std::string twelveLetters = "abcdefghijkl";
  const DecodeCase cases[] = {
      {1251, "", ""},
      {1251, "a", "a"},
      {1251, "abcdefghijklm", "abcdefghijklm"},
      {1251, "abcdefghijklmn", "abcdefghijklmn"},
      {1251, "abcdefghijklmno", "abcdefghijklmno"},
      {1251, "\\unicode{0x410}", "\\unicode{0x410}"},
      {1251, "\\Unicode{0x410} and more", "\\Unicode{0x410} and more"},
      // A complete escape at the very end, and nothing invented after it.
      {1251, "\\UNICODE{0x410}", "\xC0"},
      {866, "\\UNICODE{0x410}", "\x80"},
      {1251, "\\UNICODE{0x410}\r\n", "\xC0\r\n"},
      {1251, "\\UNICODE{0x414}\\UNICODE{0x430}, yes.\r\n\\end{document}\r\n", "\xC4\xE0, yes.\r\n\\end{document}\r\n"},
      {866, "\\UNICODE{0x414}\\UNICODE{0x430}, yes.\r\n\\end{document}\r\n", "\x84\xA0, yes.\r\n\\end{document}\r\n"},
      {1251, "\\UNICODE{0x44F}\\UNICODE{0x401}\\UNICODE{0x451}", "\xFF\xA8\xB8"},
      {866, "\\UNICODE{0x44F}\\UNICODE{0x401}\\UNICODE{0x451}", "\xEF\xF0\xF1"},
      {1251, "\\UNICODE{0x402}", "\x80"},
      {866, "\\UNICODE{0x402}", "?"},
      {1251, "\\UNICODE{0x211}", "?"},
      // The three-digit rule: cells 9 to 11 and 15 are not looked at.
      {1251, "\\UNICODExyz410!more", "\xC0more"},
      {1251, "\\UNICODExyz410!", "\xC0"},
      {1251, "\\UNICODE{0x410\r\n}", "\xC0\n}"},
      {1251, "\\UNICODE{0x410}}", "\xC0}"},
      {1251, "\\UNICODE{0x44f}", "\xFF"},
      {1251, "\\UNICODE{0x0A0}", "\xA0"},
      {866, "\\UNICODE{0x0A0}", "\xFF"},
      {1251, "\\UNICODE{0x041}", "A"},
      {1251, "\\UNICODE{0x000}", Bytes("\0", 1)},
      {1251, Bytes("\\UNICODE{0x4\0" "1}", 15), "\x04"},
      {1251, Bytes("\\UNICODE{0x41\0}", 15), "A"},
      // The exact two- and four-digit forms that our encoder writes.
      {1251, "\\UNICODE{0xAB}", "\xAB"},
      {1251, "\\UNICODE{0xBB}", "\xBB"},
      {1251, "\\UNICODE{0x2116}", "\xB9"},
      {1251, "\\UNICODE{0x2014}", "\x97"},
      {1251, "\\UNICODE{0x98}", "\x98"},
      {866, "\\UNICODE{0x2500}", "\xC4"},
      {866, "\\UNICODE{0xA0}", "\xFF"},
      {866, "\\UNICODE{0x2116}", "\xFC"},
      {1251, "x\\UNICODE{0xA0}y and more", "x\xA0y and more"},
      {1251, "\\UNICODE{0x2116} and more", "\xB9 and more"},
      {1251, "\\UNICODE{0x41}x", "Ax"},
      {1251, "\\UNICODE{0x0410}", "\xC0"},
      {1251, "\\UNICODE{0x2500}", "?"},
      {1251, "\\UNICODE{0xAB}\\UNICODE{0x2014}\\UNICODE{0x410}\\UNICODE{0xBB}", "\xAB\x97\xC0\xBB"},
      {1251, "text \\UNICODE{0x41}", "text A"},
      // Cut off by the end of the text: copied, no error.
      {1251, "text \\UNICODE{0x4", "text \\UNICODE{0x4"},
      {1251, "\\UNICODE{0x41", "\\UNICODE{0x41"},
      {1251, "\\UNICODE{0x410", "\\UNICODE{0x410"},
      {1251, "\\UNICODE{0x4g0", "\\UNICODE{0x4g0"},
      {1251, "\\UNICODE{0x211", "\\UNICODE{0x211"},
      {1251, "ab\\UNICODE", "ab\\UNICODE"},
      {1251, "ends in a backslash\\", "ends in a backslash\\"},
      {1251, "\\\\UNICODE{0x410}", "\\\xC0"},
      // The end mark ends the text, inside an escape too.
      {1251, "ab\x1A" "cd", "ab"},
      {1251, "\\UNICODE{0x410}ab\x1A" "cdefghijklmnop", "\xC0" "ab"},
      {1251, "\\UNICODE{0x41\x1A" "0}", "\\UNICODE{0x41"},
      {1251, "\\UNICODE{0x410\x1A}", "\\UNICODE{0x410"},
      {1251, twelveLetters + "\\UNICODE{0x410}", twelveLetters + "\xC0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(Decoded(c.codePage, c.input)), Shown(c.output)) << c.codePage << ' ' << Shown(c.input);
}

// One escape of each form, with what each code page makes of it: the exact forms of two to six
// digits are taken whole, and every other is read by the three-digit rule. UTF-8 has no bytes for a
// surrogate or a value above 10FFFF, and refuses the file (no UTF-8 given).
struct EscapeForms {
  const char* name;
  std::string input;
  std::string cp866;
  std::string cp1251;
  std::optional<std::string> utf8;
};

TEST(DecodeEscapes, EscapesOfEveryDigitCount) {
  const EscapeForms cases[] = {
      {"two digits", "\\UNICODE{0xAB}.", "?.", "\xAB.", "\xC2\xAB."},
      {"two digits, small letters", "\\UNICODE{0xab}.", "?.", "\xAB.", "\xC2\xAB."},
      {"two digits, the lowest", "\\UNICODE{0x80}.", "?.", "?.", "\xC2\x80."},
      {"three digits", "\\UNICODE{0x410}.", "\x80.", "\xC0.", "\xD0\x90."},
      {"three digits, the last of two UTF-8 bytes", "\\UNICODE{0x7FF}.", "?.", "?.", "\xDF\xBF."},
      {"three digits, the highest", "\\UNICODE{0xFFF}.", "?.", "?.", "\xE0\xBF\xBF."},
      {"three digits, ASCII", "\\UNICODE{0x041}.", "A.", "A.", "A."},
      {"four digits", "\\UNICODE{0x2116}.", "\xFC.", "\xB9.", "\xE2\x84\x96."},
      {"four digits, leading zero", "\\UNICODE{0x0410}.", "\x80.", "\xC0.", "\xD0\x90."},
      {"four digits, the last before the surrogates", "\\UNICODE{0xD7FF}.", "?.", "?.", "\xED\x9F\xBF."},
      {"four digits, the first surrogate", "\\UNICODE{0xD800}.", "?.", "?.", std::nullopt},
      {"four digits, the last surrogate", "\\UNICODE{0xdfff}.", "?.", "?.", std::nullopt},
      {"four digits, the first after the surrogates", "\\UNICODE{0xE000}.", "?.", "?.", "\xEE\x80\x80."},
      {"four digits, the byte-order mark", "\\UNICODE{0xFEFF}.", "?.", "?.", "\xEF\xBB\xBF."},
      {"five digits", "\\UNICODE{0x1F600}.", "?.", "?.", "\xF0\x9F\x98\x80."},
      {"five digits, the lowest of four UTF-8 bytes", "\\UNICODE{0x10000}.", "?.", "?.", "\xF0\x90\x80\x80."},
      {"five digits, leading zeros", "\\UNICODE{0x00410}.", "\x80.", "\xC0.", "\xD0\x90."},
      {"six digits, the highest character", "\\UNICODE{0x10FFFF}.", "?.", "?.", "\xF4\x8F\xBF\xBF."},
      {"six digits, just beyond Unicode", "\\UNICODE{0x110000}.", "?.", "?.", std::nullopt},
      {"six digits, far beyond Unicode", "\\UNICODE{0xFFFFFF}.", "?.", "?.", std::nullopt},
      {"six digits, leading zeros", "\\UNICODE{0x000041}.", "A.", "A.", "A."},
      {"at the end of the text", "\\UNICODE{0x1F600}", "?", "?", "\xF0\x9F\x98\x80"},
      // Seven digits are no exact form: the three-digit rule reads 0x01F and leaves the rest.
      {"seven digits", "\\UNICODE{0x01F6000}", "\x1F" "000}", "\x1F" "000}", "\x1F" "000}"},
      {"five digits, no brace", "\\UNICODE{0x1F600 and more", "?0 and more", "?0 and more", "\xC7\xB6" "0 and more"},
      {"three-digit rule, other characters", "\\UNICODExyz410!.", "\x80.", "\xC0.", "\xD0\x90."},
      {"three-digit rule, a zero byte", Bytes("\\UNICODE{0x41\0}.", 16), "A.", "A.", "A."},
      {"three-digit rule, a line end", "\\UNICODE{0x410\r\n}", "\x80\n}", "\xC0\n}", "\xD0\x90\n}"},
      {"the end mark ends the text", "\\UNICODE{0x410}.\x1A\\UNICODE{0xD800}", "\x80.", "\xC0.", "\xD0\x90."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(Decoded(866, c.input)), Shown(c.cp866)) << c.name;
    EXPECT_EQ(Shown(Decoded(1251, c.input)), Shown(c.cp1251)) << c.name;
    if (c.utf8)
      EXPECT_EQ(Shown(Decoded(kUtf8CodePage, c.input)), Shown(*c.utf8)) << c.name;
    else
      EXPECT_THROW(Decoded(kUtf8CodePage, c.input), NoSuchCharacterError) << c.name;
  }
}

// The escape's characters split between two buffers of the input, at every place.
TEST(DecodeEscapes, EscapesAcrossTheBufferBoundary) {
  const DecodeCase escapes[] = {
      {1251, "\\UNICODE{0x410}", "\xC0"},
      {1251, "\\UNICODE{0xAB}", "\xAB"},
      {1251, "\\UNICODE{0x2116}", "\xB9"},
      {1251, "\\UNICODE{0x00410}", "\xC0"},
      {1251, "\\UNICODE{0x000041}", "A"},
      {kUtf8CodePage, "\\UNICODE{0x410}", "\xD0\x90"},
      {kUtf8CodePage, "\\UNICODE{0x2116}", "\xE2\x84\x96"},
      {kUtf8CodePage, "\\UNICODE{0x10FFFF}", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& e : escapes)
    for (std::size_t at = TextInput::kBufferSize - 19; at <= TextInput::kBufferSize + 1; ++at) {
      const std::string before(at, 'a');
      const std::string decoded = Decoded(e.codePage, before + e.input + "z");
      EXPECT_TRUE(decoded == before + e.output + "z") << Shown(e.input) << " at " << at << ": ..."
                                                     << Shown(decoded.substr(before.size() - 2));
    }
}

// What a decoding pass made of a text, one way of looking at blocks: the text, or the message it
// stopped with, and what it counted.
using WayResult = std::tuple<std::string, std::size_t, bool, std::size_t, std::uint32_t, std::size_t>;

// Into a file, or into memory `room` bytes at a time, as the merge reads it (`room` 0: a file).
WayResult DecodedOneWay(const std::string& text, int codePage, bool portable, std::size_t room = 0) {
  UsePortableBlocks(portable);
  DecodingSummary summary;
  std::string result;
  try {
    result = testing::RunPass(
        [&](TextInput& in, TextOutput& out) {
          if (room == 0) {
            summary = codePage == kUtf8CodePage ? DecodeEscapesToUtf8(in, out)
                                                : DecodeEscapes(in, out, CodePage::ForNumber(codePage));
            return;
          }
          std::string piece(room, '\0');
          for (std::size_t written;;) {
            DecodingRoom memory{piece.data(), piece.data() + room};
            written = testing::DecodeInto(codePage, in, memory, summary);
            if (written == 0) break;
            out.PutText(std::string_view(piece.data(), written));
          }
        },
        text);
  } catch (const RefusedFileError& error) {  // no such character in UTF-8, or the end-of-text mark
    result = error.what();
  } catch (const NumberFormatError& error) {
    result = error.what();
  }
  UsePortableBlocks(false);
  const LostCharacter first = summary.firstLost.value_or(LostCharacter{0, 0});
  return {result, summary.escapes, summary.plainHighBytes, summary.lost, first.codePoint, first.line};
}

// The pieces of text that the pass tells apart, each at every place in the blocks that it looks at
// whole, after plain bytes or straight after another escape, and before a character that 1251
// lacks: both ways of looking at blocks must make the same text of them, and see the same escapes,
// bytes above 0x7F and lost characters, the first of them on the same line.
TEST(DecodeEscapes, BlocksGiveTheTextOfTheByteAtATimeWay) {
  const std::string pieces[] = {
      "\\UNICODE{0x410}", "\\UNICODE{0x44f}", "\\UNICODE{0xAB}", "\\UNICODE{0x2116}", "\\UNICODE{0xD800}",
      "\\UNICODE{0x1F600}", "\\UNICODE{0x10FFFF}", "\\UNICODExyz410!", "\\UNICODE{0x410\r\n}",
      "\\UNICODE{0x41}}", "\\UNICODE{0xAB}}", "\\cite{a}", "\\\\UNICODE{0x410}", "50\\%", "\\UNICODE",
      "\xE9", "plain text longer than one block of sixteen", "\\UNICODE{0x4", "\\UNICODE{0x1F6",
      "\\UNICODE{0x3B1}", "\\UNICODE{0x03F}", "\\UNICODE{0x2500}", "\\UNICODE{0x01A}", "\\UNICODE{0x1A}", "\r\n"};
  for (const int codePage : {1251, kUtf8CodePage})
    for (const std::string& piece : pieces)
      for (std::size_t at = 0; at < 40; ++at)
        for (const std::string& before : {std::string(at, 'a'), std::string(at / 15, ' ') + "\\UNICODE{0x430}"}) {
          const std::string text =
              before + piece + "\\UNICODE{0x431}\\UNICODE{0x3B1} z" + std::string(at % 17, '\\');
          EXPECT_TRUE(DecodedOneWay(text, codePage, true) == DecodedOneWay(text, codePage, false))
              << codePage << ' ' << Shown(text);
        }
}

// Both ways on a whole document, into a file and into memory as the merge reads it (and at a room
// that moves the ends of the pieces): a preamble's long runs, escapes of every kind that the
// encoder writes, and in 866 characters that it lacks.
TEST(DecodeEscapes, BlocksGiveTheDocumentOfTheByteAtATimeWay) {
  const std::string document = testing::SwDocument(1 << 20, 5) + "\\UNICODE{0x3B1}\r\nafter the last escape \xE9";
  for (const int codePage : {866, 1251, kUtf8CodePage})
    for (const std::size_t room : {std::size_t{0}, DecodedText::kReadSize, std::size_t{61}})
      EXPECT_TRUE(DecodedOneWay(document, codePage, true, room) == DecodedOneWay(document, codePage, false, room))
          << codePage << ", room " << room;
}

// Decoded into memory room by room, as the merge reads it, the text is the one the whole pass
// makes, whatever room each call is given: escapes of every length meet the end of the room.
TEST(DecodeEscapes, IntoMemoryAsTheWholePass) {
  struct Piece {
    const char* text;
    std::size_t escapes;
  };
  const Piece pieces[] = {{"\\UNICODE{0x2116} ", 1},
                          {"\\UNICODE{0xAB}\\UNICODE{0x1F600}\r\n", 2},
                          {"\\cite{x} \xE9 ", 0},
                          {"\\UNICODE{0x430}\\UNICODE{0x431}%\r\n", 2},
                          {"\\UNICODE{0x432}", 1}};
  std::string document;
  std::size_t escapes = 0;
  for (std::size_t i = 0; i < 300; ++i) {
    const Piece& piece = pieces[(i * i + i / 2) % std::size(pieces)];
    document += piece.text;
    escapes += piece.escapes;
  }
  for (const int codePage : {1251, kUtf8CodePage}) {
    const std::string whole = Decoded(codePage, document);
    for (std::size_t room = 5; room <= 40; ++room) {
      testing::MemoryDocument source(document);
      TextInput input([&](char* buffer, std::size_t size) { return source.Read(buffer, size); });
      DecodingSummary summary;
      std::string decoded(room, '\0');
      std::string result;
      for (std::size_t written;;) {
        DecodingRoom memory{decoded.data(), decoded.data() + room};
        written = testing::DecodeInto(codePage, input, memory, summary);
        if (written == 0) break;
        EXPECT_EQ(memory.at, decoded.data() + written);
        result.append(decoded, 0, written);
      }
      EXPECT_TRUE(result == whole) << codePage << ", room " << room;
      EXPECT_EQ(summary.escapes, escapes) << codePage << ", room " << room;
      EXPECT_TRUE(summary.plainHighBytes);
    }
  }
}

// Into memory, an escape that stops the pass leaves the text decoded before it counted in the
// room, up to the escape, wherever in the room and in a run of plain text or escapes it comes: the
// merge reads that text as a stream's output.
TEST(DecodeEscapes, IntoMemoryAFailureLeavesTheTextBeforeItCounted) {
  struct Failing {
    int codePage;
    const char* escape;
  };
  const Failing failing[] = {{1251, "\\UNICODE{0x4g0}"}, {kUtf8CodePage, "\\UNICODE{0xD800}"}, {1251, "\\UNICODE{0x01A}"}};
  for (const Failing& f : failing)
    for (std::size_t at = 0; at < 90; at += 7) {
      const std::string before = std::string(at, 'a') + "\\UNICODE{0x430} b\r\n" + std::string(at % 5, 'c');
      const std::string text = before + f.escape + " after";
      const std::string expected = Decoded(f.codePage, before);
      std::string room(64, '\0');
      std::string result;
      testing::MemoryDocument source(text);
      TextInput input([&](char* buffer, std::size_t size) { return source.Read(buffer, size); });
      DecodingSummary summary;
      DecodingRoom memory{room.data(), room.data() + room.size()};
      try {
        for (;;) {
          memory.at = room.data();
          const std::size_t written = testing::DecodeInto(f.codePage, input, memory, summary);
          ASSERT_NE(written, 0u) << "the text ended past the escape";
          result.append(room.data(), written);
        }
      } catch (const std::runtime_error&) {
        result.append(room.data(), memory.at);
      }
      EXPECT_EQ(result, expected) << f.escape << " after " << at;
    }
}

struct FailureCase {
  std::string input;
  std::string message;
  std::string working;  // the converted text of everything before the failing escape
};

// An escape whose digits are no number stops the conversion: nothing is moved or deleted, and the
// working file shows how far it got.
TEST(ConvertFromSW, EscapeWithoutANumberStopsTheConversion) {
  const std::string longText(100000, 'L');
  const FailureCase cases[] = {
      {"ab \\UNICODE{0x4g0} more", "Line 1: '$4g0' is not a valid integer value", "ab "},
      {"\\UNICODE{0x4g0}", "Line 1: '$4g0' is not a valid integer value", ""},
      {"\\UNICODE{0x 41} more", "Line 1: '$ 41' is not a valid integer value", ""},
      {"\\UNICODE{0x-41} more", "Line 1: '$-41' is not a valid integer value", ""},
      {"\\UNICODE{0x+41} more", "Line 1: '$+41' is not a valid integer value", ""},
      {"\\UNICODE{0x4\r\n10}", "Line 1: '$4\r\n' is not a valid integer value", ""},
      {"\\UNICODE\r\n{0x410}", "Line 1: '$0x4' is not a valid integer value", ""},
      {"\\UNICODE {0x410} and more", "Line 1: '$x41' is not a valid integer value", ""},
      {"x\\UNICODE{0xA0]y and more", "Line 1: '$A0]' is not a valid integer value", "x"},
      {"\\UNICODE{0x41G0} more", "Line 1: '$41G' is not a valid integer value", ""},
      {"\\UNICODE{0x4\xC0" "0} more", "Line 1: '$4\xC0" "0' is not a valid integer value", ""},
      {"\\UNICODE{0x410} and \\UNICODE{0xZZZ}.", "Line 1: '$ZZZ' is not a valid integer value", "\xC0 and "},
      {"\\UNICODE{0x2116}\\UNICODE{0x}} more", "Line 1: '$}} ' is not a valid integer value", "\xB9"},
      {longText + "\\UNICODE{0x4g0} more", "Line 1: '$4g0' is not a valid integer value", longText},
      // Lines end at CR LF, a lone CR or a lone LF, as editors show them.
      {"one\r\ntwo\rthree\nab \\UNICODE{0x4g0} more", "Line 4: '$4g0' is not a valid integer value",
       "one\r\ntwo\rthree\nab "},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("paper.tex", c.input);
    folder.Write("paper.~te", "old backup");
    try {
      ConvertFromSW(1251, false, folder / "paper.tex");
      ADD_FAILURE() << "no error for " << Shown(c.input);
    } catch (const NumberFormatError& error) {
      EXPECT_EQ(Shown(error.what()), Shown(c.message)) << Shown(c.input);
    }
    EXPECT_TRUE(folder.Read("paper.tex") == c.input) << Shown(c.input);
    EXPECT_EQ(folder.Read("paper.~te"), "old backup") << Shown(c.input);
    EXPECT_EQ(Shown(folder.Read("tmp.tex")), Shown(c.working)) << Shown(c.input);
  }
}

// An escape that names no character refuses the file for UTF-8, with the line it stands on: lines
// end at CR LF, a lone CR or a lone LF, inside an escape read by the three-digit rule too, and are
// counted across the input's buffers. Nothing changes on disk, merging or not.
TEST(ConvertFromSW, AnEscapeOfNoCharacterRefusesTheFileForUtf8) {
  struct Case {
    std::string input;
    std::string message;
  };
  std::string manyLines;
  for (int i = 0; i < 30000; ++i) manyLines += i % 3 == 0 ? "\\UNICODE{0x414}\r\n" : i % 3 == 1 ? "%\r" : "x\n";
  const Case cases[] = {
      {"\\UNICODE{0xD800}", "Line 1: \\UNICODE{0xD800} names no character"},
      {"\\UNICODE{0x410} \\UNICODE{0xdfff} more", "Line 1: \\UNICODE{0xdfff} names no character"},
      {"a\r\nb\r\n\\UNICODE{0x110000}\r\n", "Line 3: \\UNICODE{0x110000} names no character"},
      {"a\rb\rc\\UNICODE{0xFFFFFF}", "Line 3: \\UNICODE{0xFFFFFF} names no character"},
      {"a\nb\n\\UNICODE{0xDBFF}", "Line 3: \\UNICODE{0xDBFF} names no character"},
      {"a\r\r\nb\n\r\\UNICODE{0xD800}", "Line 5: \\UNICODE{0xD800} names no character"},
      {"\n\r\n\\UNICODE{0xD800}", "Line 3: \\UNICODE{0xD800} names no character"},
      {"\\UNICODE{0x410\r\n}\\UNICODE{0xD800}", "Line 2: \\UNICODE{0xD800} names no character"},
      {"\\UNICODE{0x1F600}\\UNICODE{0x10FFFF}\\UNICODE{0x1FFFFF}", "Line 1: \\UNICODE{0x1FFFFF} names no character"},
      {manyLines + "\\UNICODE{0xD800}", "Line 30001: \\UNICODE{0xD800} names no character"},
  };
  for (const bool merge : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(Shown(c.input) + (merge ? ", merging" : ""));
      TempFolder folder;
      folder.Write("paper.tex", c.input);
      folder.Write("paper.~te", "old backup");
      const auto before = testing::Snapshot(folder);
      try {
        ConvertFromSW(kUtf8CodePage, merge, folder / "paper.tex");
        ADD_FAILURE() << "no error";
      } catch (const NoSuchCharacterError& error) {
        EXPECT_EQ(Shown(error.what()), Shown(c.message));
      }
      EXPECT_EQ(testing::Snapshot(folder), before);
    }
  }
}

// A CR LF split between two fills of the input's buffer ends one line, not two.
TEST(ConvertFromSW, ALineEndAcrossTheBufferBoundaryIsCountedOnce) {
  for (std::size_t at = TextInput::kBufferSize - 20; at <= TextInput::kBufferSize + 1; ++at) {
    TempFolder folder;
    folder.Write("paper.tex", std::string(at, 'a') + "\r\nb\r\n\\UNICODE{0xD800}");
    try {
      ConvertFromSW(kUtf8CodePage, false, folder / "paper.tex");
      ADD_FAILURE() << "no error, CR at " << at;
    } catch (const NoSuchCharacterError& error) {
      EXPECT_EQ(std::string(error.what()), "Line 3: \\UNICODE{0xD800} names no character") << "CR at " << at;
    }
  }
}

// A zero byte ends the digits; one straight after "$" leaves none.
TEST(ConvertFromSW, ZeroByteRightAfterTheNumberSignIsNoNumber) {
  TempFolder folder;
  const std::string input = Bytes("ab\\UNICODE{0x\0" "41} more", 23);
  folder.Write("paper.tex", input);
  try {
    ConvertFromSW(1251, false, folder / "paper.tex");
    ADD_FAILURE() << "no error";
  } catch (const NumberFormatError& error) {
    EXPECT_EQ(std::string(error.what()), "Line 1: '$\\041' is not a valid integer value");
  }
  EXPECT_TRUE(folder.Read("paper.tex") == input);
  EXPECT_EQ(folder.Read("tmp.tex"), "ab");
}

}  // namespace
}  // namespace kirlat
