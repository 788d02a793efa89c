#include "escape_windows.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>

#if defined(__x86_64__)
#include <immintrin.h>

#include "byte_blocks.h"
#include "plain_run_copying.h"
#include "processor_features.h"
#endif

namespace kirlat {

namespace {

bool windowsAllowed = true;

}  // namespace

void UseDecodingWindows(bool allowed) { windowsAllowed = allowed; }

CyrillicRows CyrillicRowsOf(const CodePage& codePage) {
  CyrillicRows rows{};
  for (unsigned row = 0; row < rows.size(); ++row)
    for (unsigned column = 0; column < 16; ++column) {
      const auto byteOf = [&](unsigned r) { return codePage.FromUnicode(static_cast<char16_t>(0x400 + 16 * r + column)); };
      rows[row][column] = static_cast<char>(row == 0 ? byteOf(0) : byteOf(row) ^ byteOf(row - 1));
    }
  return rows;
}

#if defined(__x86_64__)

bool DecodingWindowsAvailable() {
  return windowsAllowed && !portableBlocks && !PlainRunCopyingIsPortable() && HasAvx2Bmi1AndPopcnt();
}

namespace {

constexpr std::size_t kWindow = 32;

// For each mask of eight bytes, the places of the bytes that it keeps, in order, as the indices of a
// byte shuffle that packs them to the front; the second table for the upper eight bytes of a lane.
constexpr std::array<std::uint64_t, 256> Packing(unsigned first) {
  std::array<std::uint64_t, 256> packing{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned kept = 0;
    for (unsigned place = 0; place < 8; ++place)
      if ((mask >> place & 1) != 0) packing[mask] |= static_cast<std::uint64_t>(first + place) << (8 * kept++);
  }
  return packing;
}
constexpr auto kPackLow = Packing(0);
constexpr auto kPackHigh = Packing(8);

// Sixteen bytes for a shuffle within each lane, indexed by a byte's low four bits.
using Nibbles = std::array<char, 16>;

// Hexadecimal digits told by their two halves: a digit has bit 0 in both lookups, a letter bit 1.
constexpr Nibbles kHexByHigh = {0, 0, 0, 1, 2, 0, 2};
constexpr Nibbles kHexByLow = {1, 3, 3, 3, 3, 3, 3, 1, 1, 1};
// What a letter's low half lacks of its value: "a" and "A" end in 1 and stand for 10.
constexpr Nibbles kLetterValue = {0, 0, 0, 0, 9, 0, 9};
// A character of the block in UTF-8 is 0xD0 or 0xD1, then 0x80 and its low six bits: the row gives
// the first byte and the top two of the six.
constexpr Nibbles kUtf8Leads = {'\xD0', '\xD0', '\xD0', '\xD0', '\xD1', '\xD1'};
constexpr Nibbles kUtf8Continuations = {'\x80', '\x90', '\xA0', '\xB0', '\x80', '\x90'};

#define KIRLAT_WINDOWS [[gnu::target("avx2,bmi,popcnt"), gnu::always_inline]] inline

using Bytes = __m256i;

KIRLAT_WINDOWS Bytes Load(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
KIRLAT_WINDOWS Bytes And(Bytes a, Bytes b) { return _mm256_and_si256(a, b); }
KIRLAT_WINDOWS unsigned Places(Bytes marks) { return static_cast<unsigned>(_mm256_movemask_epi8(marks)); }
KIRLAT_WINDOWS Bytes InBothLanes(const Nibbles& nibbles) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(nibbles.data())));
}

// A value that the compiler is not to know: the loop needs more constants than there are registers,
// and the compiler would make a constant that it knows anew in the loop, in three instructions,
// where one that it does not know is read from the stack by the instruction that uses it.
KIRLAT_WINDOWS Bytes Unknown(Bytes value) {
  asm("" : "+x"(value));
  return value;
}

// The constants of the loops, made once before them.
struct WindowConstants {
  Bytes pairs[6];  // the pattern's bytes in pairs: "\U", "NI", "CO", "DE", "{0", "x4"
  Bytes brace = Unknown(_mm256_set1_epi8('}'));
  Bytes oddPlaces = Unknown(_mm256_set1_epi16(static_cast<short>(0xFF00)));
  Bytes lowHalf = Unknown(_mm256_set1_epi8(0x0F));
  Bytes digitZero = Unknown(_mm256_set1_epi8('0'));
  Bytes lastRow = Unknown(_mm256_set1_epi8(5));
  Bytes rowLength = Unknown(_mm256_set1_epi8(16));
  Bytes letterU = Unknown(_mm256_set1_epi8('U'));
  Bytes missing = Unknown(_mm256_set1_epi8(CodePage::kMissing));
  Bytes hexByHigh = Unknown(InBothLanes(kHexByHigh));
  Bytes hexByLow = Unknown(InBothLanes(kHexByLow));
  Bytes letterValue = Unknown(InBothLanes(kLetterValue));
  Bytes utf8Leads = Unknown(InBothLanes(kUtf8Leads));
  Bytes utf8Continuations = Unknown(InBothLanes(kUtf8Continuations));

  [[gnu::target("avx2,bmi,popcnt")]] WindowConstants() {
    constexpr char kPattern[] = "\\UNICODE{0x4";
    for (std::size_t pair = 0; pair < std::size(pairs); ++pair)
      pairs[pair] = Unknown(_mm256_set1_epi16(static_cast<short>(kPattern[2 * pair] | kPattern[2 * pair + 1] << 8)));
  }
};

// What each place of a window starts.
struct WindowEscapes {
  Bytes escapes;   // 0xFF where an escape of the Cyrillic block starts
  unsigned heads;  // where "\UNICODE" starts
  Bytes row;       // at an escape, its middle digit's value
  Bytes column;    // and its last digit's value
};

// The pattern is compared two bytes at a time, in pairs of places: the pair at `at` + 2i holds the
// pattern's bytes k and k + 1 for an escape at the even place 2i, and the pair at `at` + 1 + 2i for
// the odd place 2i + 1. A comparison of pairs marks both bytes of a pair, so the even places are
// taken from the one and the odd from the other. Half the constants of a comparison for each byte,
// for as many comparisons.
KIRLAT_WINDOWS Bytes Pair(const char* at, const WindowConstants& constants, std::size_t pair) {
  return _mm256_cmpeq_epi16(Load(at + 2 * pair), constants.pairs[pair]);
}
KIRLAT_WINDOWS Bytes Head(const char* at, const WindowConstants& c) {
  return And(And(Pair(at, c, 0), Pair(at, c, 1)), And(Pair(at, c, 2), Pair(at, c, 3)));
}
KIRLAT_WINDOWS Bytes Opening(const char* at, const WindowConstants& c) { return And(Pair(at, c, 4), Pair(at, c, 5)); }
KIRLAT_WINDOWS Bytes OfEachPlace(Bytes even, Bytes odd, const WindowConstants& c) {
  return _mm256_blendv_epi8(even, odd, c.oddPlaces);
}

KIRLAT_WINDOWS WindowEscapes Classify(const char* at, const WindowConstants& c) {
  const Bytes head = OfEachPlace(Head(at, c), Head(at + 1, c), c);
  const Bytes opening = And(And(head, OfEachPlace(Opening(at, c), Opening(at + 1, c), c)),
                            _mm256_cmpeq_epi8(Load(at + 14), c.brace));
  const Bytes middle = _mm256_sub_epi8(Load(at + 12), c.digitZero), last = Load(at + 13);
  const Bytes middleIsRow = _mm256_cmpeq_epi8(_mm256_min_epu8(middle, c.lastRow), middle);
  const Bytes lastHigh = And(_mm256_srli_epi16(last, 4), c.lowHalf), lastLow = And(last, c.lowHalf);
  const Bytes lastIsNoDigit = _mm256_cmpeq_epi8(
      And(_mm256_shuffle_epi8(c.hexByHigh, lastHigh), _mm256_shuffle_epi8(c.hexByLow, lastLow)), _mm256_setzero_si256());
  return {_mm256_andnot_si256(lastIsNoDigit, And(opening, middleIsRow)), Places(head), middle,
          _mm256_add_epi8(lastLow, _mm256_shuffle_epi8(c.letterValue, lastHigh))};
}

// The rows, made once before the loop like the constants.
struct RowTables {
  Bytes rows[std::tuple_size_v<CyrillicRows>];
};

KIRLAT_WINDOWS RowTables TablesOf(const CyrillicRows& rows) {
  RowTables tables;
  for (std::size_t row = 0; row < rows.size(); ++row) tables.rows[row] = Unknown(InBothLanes(rows[row]));
  return tables;
}

// The code page's byte for each escape: each row's lookup by the place in the row counts only from
// its row on, where the index less the row's start is no longer negative (a shuffle makes 0 of a
// negative index), and the differences of the rows up to the escape's add up to its own row. The
// index is sixteen times the row and the column: the shift of each two bytes moves the high half of
// the byte before an escape's, its "4" less "0", which is 0, into the escape's.
KIRLAT_WINDOWS Bytes CodePageBytes(const WindowEscapes& window, const RowTables& tables, const WindowConstants& c) {
  const Bytes index0 = _mm256_add_epi8(_mm256_slli_epi16(window.row, 4), window.column);
  const Bytes index1 = _mm256_sub_epi8(index0, c.rowLength), index2 = _mm256_sub_epi8(index1, c.rowLength),
              index3 = _mm256_sub_epi8(index2, c.rowLength), index4 = _mm256_sub_epi8(index3, c.rowLength),
              index5 = _mm256_sub_epi8(index4, c.rowLength);
  const Bytes* const rows = tables.rows;
  return _mm256_xor_si256(
      _mm256_xor_si256(_mm256_xor_si256(_mm256_shuffle_epi8(rows[0], index0), _mm256_shuffle_epi8(rows[1], index1)),
                       _mm256_xor_si256(_mm256_shuffle_epi8(rows[2], index2), _mm256_shuffle_epi8(rows[3], index3))),
      _mm256_xor_si256(_mm256_shuffle_epi8(rows[4], index4), _mm256_shuffle_epi8(rows[5], index5)));
}

// Stores the bytes of `bytes` that `keep` marks, packed, at `out`; returns their end. Each eight
// bytes are packed by a shuffle and stored whole where those before them end, over the bytes they
// did not keep: up to 32 bytes at `out` are written.
KIRLAT_WINDOWS char* StoreKept(char* out, Bytes bytes, unsigned keep) {
  const __m128i low = _mm_insert_epi64(_mm_cvtsi64_si128(static_cast<long long>(kPackLow[keep & 0xFF])),
                                       static_cast<long long>(kPackHigh[keep >> 8 & 0xFF]), 1);
  const __m128i high = _mm_insert_epi64(_mm_cvtsi64_si128(static_cast<long long>(kPackLow[keep >> 16 & 0xFF])),
                                        static_cast<long long>(kPackHigh[keep >> 24]), 1);
  const Bytes packed = _mm256_shuffle_epi8(bytes, _mm256_set_m128i(high, low));
  const __m128i packedLow = _mm256_castsi256_si128(packed), packedHigh = _mm256_extracti128_si256(packed, 1);
  const auto store = [](char* at, std::uint64_t eight) { std::memcpy(at, &eight, sizeof eight); };
  store(out, static_cast<std::uint64_t>(_mm_cvtsi128_si64(packedLow)));
  store(out + _mm_popcnt_u32(keep & 0xFF), static_cast<std::uint64_t>(_mm_extract_epi64(packedLow, 1)));
  store(out + _mm_popcnt_u32(keep & 0xFFFF), static_cast<std::uint64_t>(_mm_cvtsi128_si64(packedHigh)));
  store(out + _mm_popcnt_u32(keep & 0xFFFFFF), static_cast<std::uint64_t>(_mm_extract_epi64(packedHigh, 1)));
  return out + _mm_popcnt_u32(keep);
}

// The value of the escape of the block at `escape`, from its last two digits.
unsigned BlockValue(const char* escape) {
  const auto digit = [](char c) { return static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
  return 0x400 | digit(escape[12]) << 4 | digit(escape[13]);
}

// The places of a window before its first "\UNICODE" that starts no escape of the block, all of them
// where there is none.
KIRLAT_WINDOWS unsigned Taken(unsigned irregular) {
  return irregular == 0 ? ~0u : (1u << std::countr_zero(irregular)) - 1;
}

// Counts the characters of the escapes at the places `lost` of the window at `at` that became "?".
void CountLost(RunPosition& run, const char* at, unsigned lost) {
  if (run.lost == 0) {
    const char* const first = at + std::countr_zero(lost);
    run.Lost(first, BlockValue(first));
    lost &= lost - 1;
  }
  run.lost += static_cast<std::size_t>(std::popcount(lost));
}

}  // namespace

[[gnu::target("avx2,bmi,popcnt")]] void DecodeWindows(RunPosition& run, const char* lastWindow,
                                                       const CyrillicRows& rows) {
  const char* at = run.at;
  char* out = run.out;
  std::size_t escapes = 0;
  unsigned high = 0;
  std::uint64_t carried = 0;  // the places of the window that the last escape before it covers
  const WindowConstants constants;
  const RowTables tables = TablesOf(rows);
  while (at <= lastWindow) {
    const WindowEscapes window = Classify(at, constants);
    const Bytes text = Load(at);
    unsigned starts = Places(window.escapes);
    const unsigned irregular = window.heads & ~starts;
    // An escape keeps its first byte, which becomes the character, and drops the 14 after it.
    const std::uint64_t covered = (std::uint64_t{starts} << 15) - (std::uint64_t{starts} << 1);
    const unsigned taken = Taken(irregular);
    starts &= taken;
    high |= Places(text) & taken;
    const Bytes bytes = CodePageBytes(window, tables, constants);
    // No value of the block is "?" itself: a "?" is always a character lost.
    if (const unsigned lost = Places(_mm256_cmpeq_epi8(bytes, constants.missing)) & starts; lost != 0) [[unlikely]]
      CountLost(run, at, lost);
    out = StoreKept(out, _mm256_blendv_epi8(text, bytes, window.escapes), ~static_cast<unsigned>(covered | carried) & taken);
    escapes += static_cast<std::size_t>(_mm_popcnt_u32(starts));
    if (irregular != 0) {
      at += std::countr_zero(irregular);
      carried = 0;
      break;
    }
    carried = covered >> kWindow;
    at += kWindow;
  }
  run.at = at + std::countr_one(carried);
  run.out = out;
  run.escapes += escapes;
  run.high |= high;
}

[[gnu::target("avx2,bmi,popcnt")]] void DecodeWindowsToUtf8(RunPosition& run, const char* lastWindow) {
  const char* at = run.at;
  char* out = run.out;
  std::size_t escapes = 0;
  unsigned high = 0;
  std::uint64_t carried = 0;
  Bytes lastContinuations = _mm256_setzero_si256();
  const WindowConstants constants;
  bool continuationCarried = false;  // the last window's last escape starts at its last place
  while (at <= lastWindow) {
    const WindowEscapes window = Classify(at, constants);
    const Bytes text = Load(at);
    unsigned starts = Places(window.escapes);
    const unsigned irregular = window.heads & ~starts;
    // An escape keeps its first two bytes, "\U", which become the character's, and drops the 13
    // after them. The second byte is put in as its difference from "U", moved one place on, into
    // the next window for an escape at the last place.
    const std::uint64_t covered = (std::uint64_t{starts} << 15) - (std::uint64_t{starts} << 2);
    const Bytes continuations = And(
        _mm256_xor_si256(_mm256_add_epi8(_mm256_shuffle_epi8(constants.utf8Continuations, window.row), window.column),
                         constants.letterU),
        window.escapes);
    const Bytes continuationsMoved =
        _mm256_alignr_epi8(continuations, _mm256_permute2x128_si256(lastContinuations, continuations, 0x21), 15);
    const Bytes characters =
        _mm256_xor_si256(_mm256_blendv_epi8(text, _mm256_shuffle_epi8(constants.utf8Leads, window.row), window.escapes), continuationsMoved);
    const unsigned taken = Taken(irregular);
    starts &= taken;
    high |= Places(text) & taken;
    out = StoreKept(out, characters, ~static_cast<unsigned>(covered | carried) & taken);
    escapes += static_cast<std::size_t>(_mm_popcnt_u32(starts));
    if (irregular != 0) {
      at += std::countr_zero(irregular);
      carried = 0;
      continuationCarried = false;
      break;
    }
    carried = covered >> kWindow;
    continuationCarried = (starts >> (kWindow - 1)) != 0;
    lastContinuations = continuations;
    at += kWindow;
  }
  // An escape whose second byte the next window would have written is taken back, for the
  // block-wise loop to decode again.
  if (continuationCarried) {
    run.at = at - 1;
    run.out = out - 1;
    run.escapes += escapes - 1;
  } else {
    run.at = at + std::countr_one(carried);
    run.out = out;
    run.escapes += escapes;
  }
  run.high |= high;
}

#else

bool DecodingWindowsAvailable() { return false; }

#endif

}  // namespace kirlat
