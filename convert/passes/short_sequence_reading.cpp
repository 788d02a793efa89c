#include "convert/passes/short_sequence_reading.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "convert/passes/processor_features.h"

namespace kirlat {

namespace {

using Reading = std::size_t (*)(std::string_view text, std::size_t limit, std::uint16_t* codePoints,
                                std::size_t& count, bool& punctuation);

std::size_t ReadNone(std::string_view, std::size_t, std::uint16_t*, std::size_t&, bool&) { return 0; }

#if defined(__x86_64__)

// For each set of the eight 16-bit lanes to keep, the shuffle that moves them to the front in order.
struct LaneCompaction {
  alignas(16) std::array<std::array<std::uint8_t, 16>, 256> shuffles{};

  constexpr LaneCompaction() {
    for (unsigned kept = 0; kept < 256; ++kept) {
      unsigned to = 0;
      for (unsigned lane = 0; lane < 8; ++lane) {
        if ((kept >> lane & 1) == 0) continue;
        shuffles[kept][2 * to] = static_cast<std::uint8_t>(2 * lane);
        shuffles[kept][2 * to + 1] = static_cast<std::uint8_t>(2 * lane + 1);
        ++to;
      }
      for (; to < 8; ++to) shuffles[kept][2 * to] = shuffles[kept][2 * to + 1] = 0x80;
    }
  }
};

constexpr LaneCompaction kCompaction;

// One bit for each byte of a block.
constexpr unsigned kBlockBits = (1u << kShortSequenceBlock) - 1;

// For each byte, `ifSet`'s where `mask` is all ones and `otherwise`'s where it is zero.
[[gnu::target("ssse3,popcnt")]] __m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// The code point that each byte of a block of ASCII and two-byte sequences begins: the byte itself
// for ASCII, and for a lead byte, where `leads` is all ones, the code point of it and the next
// byte, `next` (the bytes one on from the block's); 16-bit lanes, the first eight bytes' in `low`.
// The last six bits (all seven of ASCII) and the five before them are gathered a byte each, for all
// sixteen bytes at once, and one multiply-add of each pair of bytes puts the five above the six.
[[gnu::target("ssse3,popcnt")]] void TwoByteCodePointsOf(__m128i bytes, __m128i next, __m128i leads, __m128i& low,
                                                        __m128i& high) {
  const __m128i last = Select(leads, _mm_and_si128(next, _mm_set1_epi8(0x3F)), bytes);
  const __m128i middle = _mm_and_si128(leads, _mm_and_si128(bytes, _mm_set1_epi8(0x1F)));
  const __m128i lastAndMiddleTimes64 = _mm_set1_epi16(64 << 8 | 1);
  low = _mm_maddubs_epi16(_mm_unpacklo_epi8(last, middle), lastAndMiddleTimes64);
  high = _mm_maddubs_epi16(_mm_unpackhi_epi8(last, middle), lastAndMiddleTimes64);
}

// All ones where a byte is a lead of two bytes, C2 to DF: moved so that they come out as the lowest
// signed bytes, they are found with one compare.
[[gnu::target("ssse3,popcnt")]] __m128i TwoByteLeadsOf(__m128i bytes) {
  return _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - 0xC2))),
                        _mm_set1_epi8(static_cast<char>(0x80 + 0xE0 - 0xC2)));
}

// Where the bytes of a block are continuation bytes, 80 to BF, one bit per byte: as signed bytes,
// those below C0.
[[gnu::target("ssse3,popcnt")]] unsigned ContinuationsOf(__m128i bytes) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8('\xC0'))));
}

// The code point that each byte of a block of sequences of one to three bytes begins: the byte
// itself for ASCII, and for a lead byte the code point of it and the one or two bytes after it,
// `next` and `afterNext` (the bytes one and two on from the block's); 16-bit lanes, the first eight
// bytes' in `low`. The bits are gathered a byte each, for all sixteen bytes at once: the last six
// (all seven of ASCII), the six or five before them, which one multiply-add of each pair of bytes
// puts above them as in TwoByteCodePointsOf, and the four of a three-byte sequence's lead, which
// already stand where they go in the lane's upper byte.
[[gnu::target("ssse3,popcnt")]] void CodePointsOf(__m128i bytes, __m128i next, __m128i afterNext, __m128i& low,
                                                 __m128i& high) {
  const __m128i ascii = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-1));
  const __m128i threeLeads = _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8('\xF0')), _mm_set1_epi8('\xE0'));
  const __m128i sixBits = _mm_set1_epi8(0x3F);
  const __m128i last = Select(ascii, bytes, _mm_and_si128(Select(threeLeads, afterNext, next), sixBits));
  const __m128i middle = _mm_andnot_si128(
      ascii, Select(threeLeads, _mm_and_si128(next, sixBits), _mm_and_si128(bytes, _mm_set1_epi8(0x1F))));
  const __m128i first = _mm_and_si128(threeLeads, _mm_and_si128(_mm_slli_epi16(bytes, 4), _mm_set1_epi8('\xF0')));
  const __m128i lastAndMiddleTimes64 = _mm_set1_epi16(64 << 8 | 1);
  const __m128i zero = _mm_setzero_si128();
  low = _mm_or_si128(_mm_maddubs_epi16(_mm_unpacklo_epi8(last, middle), lastAndMiddleTimes64),
                     _mm_unpacklo_epi8(zero, first));
  high = _mm_or_si128(_mm_maddubs_epi16(_mm_unpackhi_epi8(last, middle), lastAndMiddleTimes64),
                      _mm_unpackhi_epi8(zero, first));
}

// Appends the lanes of `codePoints` whose bits are set in `kept` (eight bits) at `out`, which has
// room for eight; returns the end of those appended.
[[gnu::target("ssse3,popcnt")]] std::uint16_t* AppendKept(__m128i codePoints, unsigned kept, std::uint16_t* out) {
  const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kCompaction.shuffles[kept].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(codePoints, shuffle));
  return out + __builtin_popcount(kept);
}

// Whether the continuation bytes of a block, one bit each from the block's first byte on and past
// the block, are exactly those that sequences claim, in the block and past it alike.
bool AllClaimed(unsigned continuations, unsigned claimed) {
  return ((continuations ^ claimed) & (claimed | kBlockBits)) == 0;
}

// A block is taken when no byte is other than ASCII, a lead byte of two (C2 to DF) or of
// punctuation (E2) or a continuation byte, when the bytes that its lead bytes claim, one after a
// lead of two and two after a lead of three, those past the block included, are continuation
// bytes, and when its own continuation bytes are exactly those claimed, the block before's last
// sequence's included. E2 and two continuation bytes are never an overlong form nor a surrogate,
// so nothing more is asked of them. Blocks are 16 bytes apart whatever they hold, so that where the
// next one is read never waits for what this one holds.
//
// Most blocks of Russian text hold no three-byte sequence, and they are checked and read a shorter
// way first: the bytes one on from the block's are continuation bytes exactly where the block's
// are leads of two, and every other byte above 7F is one that the block before claimed. That check
// takes a block only where the longer one would, and turns away only blocks that the longer one
// takes with three-byte sequences or with an unclaimed continuation byte just past them. On the
// benchmark's paper, where about one block in seventeen holds a dash or a numero sign, the UTF-8
// pass took 27.6 ms with every block checked the longer way, the two-byte ones then read the
// shorter way, against 25.9 ms.
[[gnu::target("ssse3,popcnt")]] std::size_t ReadSsse3(std::string_view text, std::size_t limit,
                                                     std::uint16_t* codePoints, std::size_t& count,
                                                     bool& punctuation) {
  std::size_t at = 0;
  unsigned claimedAhead = 0;  // the bytes at the block's start that the block before's last sequence claims
  std::uint16_t* out = codePoints;
  unsigned threeLeadsRead = 0;
  while (at + kShortSequenceBlock <= limit) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
    const __m128i twoByteLeadBytes = TwoByteLeadsOf(bytes);
    const unsigned twoByteLeads = static_cast<unsigned>(_mm_movemask_epi8(twoByteLeadBytes));
    const unsigned upper = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    unsigned claimed = twoByteLeads << 1 | claimedAhead;
    __m128i low, high;
    if (((ContinuationsOf(next) ^ twoByteLeads) | (upper & ~(twoByteLeads | claimed))) == 0) {
      TwoByteCodePointsOf(bytes, next, twoByteLeadBytes, low, high);
    } else {
      const unsigned threeLeads =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\xE2'))));
      const unsigned blockContinuations = ContinuationsOf(bytes);
      if ((upper & ~blockContinuations & ~twoByteLeads & ~threeLeads) != 0) break;
      const __m128i afterNext = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 2));
      claimed |= threeLeads << 1 | threeLeads << 2;
      // The block's bytes and the two after it.
      if (!AllClaimed(blockContinuations | ContinuationsOf(afterNext) << 2, claimed)) break;
      CodePointsOf(bytes, next, afterNext, low, high);
      threeLeadsRead |= threeLeads;
    }
    const unsigned starts = ~claimed & kBlockBits;
    out = AppendKept(low, starts & 0xFF, out);
    out = AppendKept(high, starts >> 8, out);
    claimedAhead = claimed >> kShortSequenceBlock;
    at += kShortSequenceBlock;
  }
  count += static_cast<std::size_t>(out - codePoints);
  punctuation = punctuation || threeLeadsRead != 0;
  return at + static_cast<std::size_t>(__builtin_popcount(claimedAhead));
}

Reading Fastest() { return HasSsse3AndPopcnt() ? ReadSsse3 : ReadNone; }

#else

Reading Fastest() { return ReadNone; }

#endif

std::size_t ChooseAndRead(std::string_view text, std::size_t limit, std::uint16_t* codePoints, std::size_t& count,
                          bool& punctuation);

// Chosen at the first call rather than at start-up, which does no work before it is needed.
Reading chosen = ChooseAndRead;

std::size_t ChooseAndRead(std::string_view text, std::size_t limit, std::uint16_t* codePoints, std::size_t& count,
                          bool& punctuation) {
  chosen = Fastest();
  return chosen(text, limit, codePoints, count, punctuation);
}

}  // namespace

std::size_t ReadShortSequences(std::string_view text, std::size_t limit, std::uint16_t* codePoints,
                               std::size_t& count, bool& punctuation) {
  return chosen(text, limit, codePoints, count, punctuation);
}

void UsePortableShortSequenceReading(bool portable) { chosen = portable ? ReadNone : Fastest(); }

}  // namespace kirlat
