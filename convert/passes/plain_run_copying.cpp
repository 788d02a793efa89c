#include "convert/passes/plain_run_copying.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "convert/passes/byte_blocks.h"
#include "convert/passes/processor_features.h"

namespace kirlat {

namespace {

using Copying = std::size_t (*)(const char* at, const char* end, char* out, unsigned char& seen);

std::size_t CopyBytewise(const char* at, const char* end, char* out, unsigned char& seen) {
  const char* const begin = at;
  unsigned char bits = 0;
  while (at < end && *at != '\\') {
    bits |= static_cast<unsigned char>(*at);
    *out++ = *at++;
  }
  seen |= bits;
  return static_cast<std::size_t>(at - begin);
}

#if defined(__x86_64__)

// The bits of the bytes before the block's first backslash, of a mask with a bit for each byte.
constexpr unsigned BeforeFirst(unsigned backslashes) { return backslashes == 0 ? ~0u : (1u << std::countr_zero(backslashes)) - 1; }

// Whole blocks are stored as they are, even past a backslash: `out` has room for everything up to
// `end`, and what follows the run is written over them.
std::size_t CopySse2(const char* at, const char* end, char* out, unsigned char& seen) {
  const char* const begin = at;
  unsigned high = 0;
  while (end - at >= static_cast<std::ptrdiff_t>(Sse2Block::kSize)) {
    const Sse2Block block = Sse2Block::Load(at);
    block.Store(out);
    const unsigned backslashes = block.Equal('\\');
    high |= block.High() & BeforeFirst(backslashes);
    if (backslashes != 0) {
      const std::size_t count = static_cast<std::size_t>(std::countr_zero(backslashes));
      if (high != 0) seen |= 0x80;
      return static_cast<std::size_t>(at - begin) + count;
    }
    at += Sse2Block::kSize;
    out += Sse2Block::kSize;
  }
  if (high != 0) seen |= 0x80;
  return static_cast<std::size_t>(at - begin) + CopyBytewise(at, end, out, seen);
}

[[gnu::target("avx2")]] std::size_t CopyAvx2(const char* at, const char* end, char* out, unsigned char& seen) {
  const char* const begin = at;
  const __m256i backslash = _mm256_set1_epi8('\\');
  unsigned high = 0;
  while (end - at >= 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
    const unsigned backslashes = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, backslash)));
    const unsigned before = BeforeFirst(backslashes);
    high |= static_cast<unsigned>(_mm256_movemask_epi8(block)) & before;
    if (backslashes != 0) {
      const std::size_t count = static_cast<std::size_t>(std::countr_zero(backslashes));
      if (high != 0) seen |= 0x80;
      return static_cast<std::size_t>(at - begin) + count;
    }
    at += 32;
    out += 32;
  }
  if (high != 0) seen |= 0x80;
  return static_cast<std::size_t>(at - begin) + CopySse2(at, end, out, seen);
}

Copying Fastest() { return HasAvx2() ? CopyAvx2 : CopySse2; }

#else

Copying Fastest() { return CopyBytewise; }

#endif

std::size_t ChooseAndCopy(const char* at, const char* end, char* out, unsigned char& seen);

// Chosen at the first call rather than at start-up, which does no work before it is needed.
Copying chosen = ChooseAndCopy;

std::size_t ChooseAndCopy(const char* at, const char* end, char* out, unsigned char& seen) {
  chosen = Fastest();
  return chosen(at, end, out, seen);
}

}  // namespace

std::size_t CopyUpToBackslash(const char* at, const char* end, char* out, unsigned char& seen) {
  return chosen(at, end, out, seen);
}

void UsePortablePlainRunCopying(bool portable) { chosen = portable ? CopyBytewise : Fastest(); }

}  // namespace kirlat
