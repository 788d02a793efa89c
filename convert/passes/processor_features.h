#pragma once

// What the processor offers beyond the x86-64 base. On Linux, as the C library found it when it
// loaded the program: the compiler's own check (__builtin_cpu_supports) links in a constructor
// that runs CPUID at every start, even of a run that never asks, and a virtual machine makes each
// CPUID a trip to its host. Windows has no such table; the compiler's check serves there.
#if defined(__x86_64__)

#if defined(_WIN32)

namespace kirlat {

inline bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
inline bool HasSsse3AndPopcnt() { return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt"); }

}  // namespace kirlat

#else

// The C library's header is written in C, with C's _Bool, which clang's C++ does not know.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool

namespace kirlat {

inline bool HasAvx2() { return CPU_FEATURE_ACTIVE(AVX2); }
inline bool HasSsse3AndPopcnt() { return CPU_FEATURE_ACTIVE(SSSE3) && CPU_FEATURE_ACTIVE(POPCNT); }

}  // namespace kirlat

#endif
#endif
