#include "short_sequence_reading.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kirlat {

namespace {

using Reading = std::size_t (*)(std::string_view text, std::size_t limit, std::uint16_t* codePoints,
                                std::size_t& count);

std::size_t ReadNone(std::string_view, std::size_t, std::uint16_t*, std::size_t&) { return 0; }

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

// Where the bytes of a block match `pattern` under `mask`, one bit per byte.
[[gnu::target("ssse3,popcnt")]] unsigned Matching(__m128i bytes, char mask, char pattern) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(mask)), _mm_set1_epi8(pattern))));
}

// The code point that each byte of a block begins: the byte itself for ASCII, and for a lead byte
// the code point of it and the next byte; 16-bit lanes, the first eight bytes' in `low`.
[[gnu::target("ssse3,popcnt")]] void CodePointsOf(__m128i bytes, __m128i next, __m128i& low, __m128i& high) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ascii = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-1));
  const auto half = [&](__m128i byte, __m128i following, __m128i isAscii) {
    const __m128i codePoint = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(byte, _mm_set1_epi16(0x1F)), 6),
                                           _mm_and_si128(following, _mm_set1_epi16(0x3F)));
    return _mm_or_si128(_mm_and_si128(isAscii, byte), _mm_andnot_si128(isAscii, codePoint));
  };
  low = half(_mm_unpacklo_epi8(bytes, zero), _mm_unpacklo_epi8(next, zero), _mm_unpacklo_epi8(ascii, ascii));
  high = half(_mm_unpackhi_epi8(bytes, zero), _mm_unpackhi_epi8(next, zero), _mm_unpackhi_epi8(ascii, ascii));
}

// Appends the lanes of `codePoints` whose bits are set in `kept` (eight bits) at `out`, which has
// room for eight; returns the end of those appended.
[[gnu::target("ssse3,popcnt")]] std::uint16_t* AppendKept(__m128i codePoints, unsigned kept, std::uint16_t* out) {
  const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kCompaction.shuffles[kept].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(codePoints, shuffle));
  return out + __builtin_popcount(kept);
}

// A block is taken when no byte is other than ASCII, a lead byte of two (C2 to DF) or a
// continuation byte, when the bytes after the lead bytes, the one after the block included, are
// exactly the continuation bytes, and when the block starts with one only where the block before
// ended with a lead byte. Blocks are 16 bytes apart whatever they hold, so that where the next one
// is read never waits for what this one holds.
[[gnu::target("ssse3,popcnt")]] std::size_t ReadSsse3(std::string_view text, std::size_t limit,
                                                     std::uint16_t* codePoints, std::size_t& count) {
  std::size_t at = 0;
  unsigned continued = 0;  // 1 where the block starts with the end of the block before's last sequence
  std::uint16_t* out = codePoints;
  while (at + kShortSequenceBlock <= limit) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
    const unsigned continuations = Matching(bytes, '\xC0', '\x80');
    const unsigned nextContinuations = Matching(next, '\xC0', '\x80');
    const unsigned aboveC1 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('\xC1'))));
    const unsigned leads = Matching(bytes, '\xE0', '\xC0') & aboveC1;
    const unsigned upper = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if ((upper & ~continuations & ~leads) != 0 || nextContinuations != leads || (continuations & 1) != continued) break;
    __m128i low, high;
    CodePointsOf(bytes, next, low, high);
    const unsigned starts = ~continuations & 0xFFFF;
    out = AppendKept(low, starts & 0xFF, out);
    out = AppendKept(high, starts >> 8, out);
    continued = leads >> (kShortSequenceBlock - 1);
    at += kShortSequenceBlock;
  }
  count += static_cast<std::size_t>(out - codePoints);
  return at + continued;
}

Reading Fastest() {
  return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt") ? ReadSsse3 : ReadNone;
}

#else

Reading Fastest() { return ReadNone; }

#endif

std::size_t ChooseAndRead(std::string_view text, std::size_t limit, std::uint16_t* codePoints, std::size_t& count);

// Chosen at the first call rather than at start-up, which does no work before it is needed.
Reading chosen = ChooseAndRead;

std::size_t ChooseAndRead(std::string_view text, std::size_t limit, std::uint16_t* codePoints, std::size_t& count) {
  chosen = Fastest();
  return chosen(text, limit, codePoints, count);
}

}  // namespace

std::size_t ReadShortSequences(std::string_view text, std::size_t limit, std::uint16_t* codePoints,
                               std::size_t& count) {
  return chosen(text, limit, codePoints, count);
}

void UsePortableShortSequenceReading(bool portable) { chosen = portable ? ReadNone : Fastest(); }

}  // namespace kirlat
