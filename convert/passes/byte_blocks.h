#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace kirlat {

// Sixteen bytes of text looked at as a whole, for the passes that go through them a block at a
// time: each question about the bytes answers with a mask, bit i standing for byte i. The ways
// have the same members, so that a pass is made once for each: SSE2, which every x86-64 processor
// has, and a byte-at-a-time way for every other processor, which the tests also compare with it.

// Sixteen bytes of which some are asked for and the others are not looked at.
struct BlockPattern {
  std::array<char, 16> bytes;
  unsigned lookedAt;  // the mask of the bytes asked for
};

class PortableBlock {
 public:
  static constexpr std::size_t kSize = 16;

  static PortableBlock Load(const char* at) {
    PortableBlock block;
    std::memcpy(block.bytes_.data(), at, kSize);
    return block;
  }
  void Store(char* out) const { std::memcpy(out, bytes_.data(), kSize); }

  // Whether the bytes asked for are those of the pattern.
  bool Matches(const BlockPattern& pattern) const {
    unsigned equal = 0;
    for (std::size_t i = 0; i < kSize; ++i) equal |= static_cast<unsigned>(bytes_[i] == pattern.bytes[i]) << i;
    return (equal & pattern.lookedAt) == pattern.lookedAt;
  }
  unsigned Equal(char byte) const {
    unsigned equal = 0;
    for (std::size_t i = 0; i < kSize; ++i) equal |= static_cast<unsigned>(bytes_[i] == byte) << i;
    return equal;
  }
  // The bytes above 0x7F.
  unsigned High() const {
    unsigned high = 0;
    for (std::size_t i = 0; i < kSize; ++i) high |= static_cast<unsigned>((bytes_[i] & 0x80) != 0) << i;
    return high;
  }
  // The bytes that continue a UTF-8 character, 0x80 to 0xBF.
  unsigned Continuing() const {
    unsigned continuing = 0;
    for (std::size_t i = 0; i < kSize; ++i) continuing |= static_cast<unsigned>((bytes_[i] & 0xC0) == 0x80) << i;
    return continuing;
  }

 private:
  std::array<char, kSize> bytes_;
};

#if defined(__x86_64__)

class Sse2Block {
 public:
  static constexpr std::size_t kSize = 16;

  static Sse2Block Load(const char* at) { return Sse2Block(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))); }
  void Store(char* out) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes_); }

  bool Matches(const BlockPattern& pattern) const {
    const __m128i expected = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.bytes.data()));
    const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, expected)));
    return (equal | ~pattern.lookedAt) == ~0u;
  }
  unsigned Equal(char byte) const {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(byte))));
  }
  unsigned High() const { return static_cast<unsigned>(_mm_movemask_epi8(bytes_)); }
  // Signed, 0x80 to 0xBF are the bytes below 0xC0.
  unsigned Continuing() const {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes_, _mm_set1_epi8(static_cast<char>(0xC0)))));
  }

 private:
  explicit Sse2Block(__m128i bytes) : bytes_(bytes) {}
  __m128i bytes_;
};

#endif

// Whether the passes look at their blocks the byte-at-a-time way, as on a processor without SSE2;
// each pass asks it where it chooses the way, once for many blocks.
inline bool portableBlocks = false;

// For tests, which compare the ways on the same texts: the byte-at-a-time way from now on, in every
// pass that looks at blocks this way, or again the fastest.
inline void UsePortableBlocks(bool portable) { portableBlocks = portable; }

}  // namespace kirlat
