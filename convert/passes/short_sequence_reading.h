#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kirlat {

// The bytes of a block, and so at least how far a caller that reads by sequences must go before
// blocks are worth trying again.
inline constexpr std::size_t kShortSequenceBlock = 16;

// The bytes past a block that its last sequence may take, and so that the reading looks at.
inline constexpr std::size_t kShortSequenceReach = 2;

// The code points of the three-byte sequences that the reading takes, those of the lead byte E2:
// general punctuation (dashes, quotes, the ellipsis), letterlike symbols (the numero sign), arrows
// and mathematical operators.
inline constexpr std::size_t kPunctuationFrom = 0x2000;
inline constexpr std::size_t kPunctuationTo = 0x3000;

// Reads UTF-8 text made of ASCII, two-byte sequences and the three-byte sequences of punctuation: the
// whole of Russian text, its dashes and its numero signs included, a block of 16 bytes at a time.
// The code point of each character goes to `codePoints`, which has room for as many as `text` has
// bytes, and 8 more. It reads from the start of `text`, where a sequence starts, block after block
// while a block's sequences all start before `limit` (at most text.size() - kShortSequenceReach,
// so that the bytes past a block's last can be looked at), and each block holds nothing but ASCII
// and whole valid sequences of two bytes and of punctuation; a block whose last sequence runs past
// it takes that sequence's continuation bytes too. It returns the number of bytes read, adds to
// `count` the number of code points written, and sets `punctuation` where any of them is of
// punctuation, so that the caller knows whether it needs their escapes; the caller reads the rest
// sequence by sequence.
//
// On x86-64 processors with SSSE3 the blocks are read with vector instructions, chosen at the first
// call; elsewhere nothing is read this way, and the caller reads it all by sequences.
std::size_t ReadShortSequences(std::string_view text, std::size_t limit, std::uint16_t* codePoints,
                               std::size_t& count, bool& punctuation);

// For tests, which compare the ways on the same texts: reading no blocks from now on, or again the
// fastest way that the processor has.
void UsePortableShortSequenceReading(bool portable);

}  // namespace kirlat
