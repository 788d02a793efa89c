#pragma once

#include <cstddef>

namespace kirlat {

// Copies the bytes from `at` up to the first backslash, or up to `end`, to `out`, which has room for
// as many; returns how many it copied, and ORs each of them into `seen`, whose high bit then tells
// of a byte above 0x7F. On x86-64 it looks at 16 bytes at a time (SSE2), or 32 where the processor
// has AVX2, chosen at the first call; elsewhere at one.
std::size_t CopyUpToBackslash(const char* at, const char* end, char* out, unsigned char& seen);

// For tests, which compare the ways on the same texts: the byte-at-a-time way from now on, or again
// the fastest that the processor has.
void UsePortablePlainRunCopying(bool portable);

}  // namespace kirlat
