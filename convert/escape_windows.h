#pragma once

#include <array>
#include <cstddef>

#include "code_pages.h"
#include "decoding_run.h"

namespace kirlat {

// The decoding pass 32 bytes at a time, where the processor has AVX2: each window of the text is
// classified at once, every place asked whether an escape of the Cyrillic block starts there
// ("\UNICODE{0x4", a digit 0 to 5, a hexadecimal digit and "}", 0x400 to 0x45F: the letters of a
// Russian document), their characters made in registers, and the bytes that stay packed together
// and stored. Plain bytes are copied as they are, a backslash that starts no escape among them. A
// window goes on past the previous one whatever it held, so that no round waits for the one before
// it to find where it ended: an escape that starts near a window's end only leaves its last bytes
// to be skipped by the next.
//
// Each loop stops at the first "\UNICODE" that starts anything else, for the block-wise loop to
// take, or once the next window would start after `lastWindow`: a window reads 46 bytes from its
// start and writes up to 32 there. The loops add to `run.escapes` and `run.high`.

// Whether the windows are there to be used: the processor has AVX2 (with BMI1 and POPCNT), and no
// test has asked for the portable way (UsePortableBlocks, UsePortablePlainRunCopying) or for the
// pass without windows.
bool DecodingWindowsAvailable();

// For tests and benchmarks, which compare the ways on the same texts: the pass without windows from
// now on, or again with them where the processor has AVX2.
void UseDecodingWindows(bool allowed);

inline constexpr std::size_t kWindowReach = 46;  // the bytes a window reads

// The code page's bytes of the Cyrillic block in rows of sixteen, one for each middle digit, each
// row held as its difference (XOR) from the row before: a lookup of all rows at once then needs no
// choice between them.
using CyrillicRows = std::array<std::array<char, 16>, 6>;
CyrillicRows CyrillicRowsOf(const CodePage& codePage);

#if defined(__x86_64__)
void DecodeWindows(RunPosition& run, const char* lastWindow, const CyrillicRows& rows);
void DecodeWindowsToUtf8(RunPosition& run, const char* lastWindow);
#endif

}  // namespace kirlat
