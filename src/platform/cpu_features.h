// Which wider instruction sets the processor offers, for the pixel loops that have a
// second, wider form. The baseline is SSE2 (every x86-64 processor); routines marked with
// ORVO_TARGET_AVX2 are compiled for AVX2 alone and called only when HasAvx2() says so.
#pragma once

#define ORVO_TARGET_AVX2 __attribute__((target("avx2")))

namespace platform {

// Asked of the processor once. False also while AllowAvx2(false) is in force.
bool HasAvx2();

// Tests and benchmarks turn the AVX2 forms off to reach the SSE2 ones on any machine.
// Routines are chosen when a draw or a converter is set up, so this is set between draws.
void AllowAvx2(bool allowed);

} // namespace platform
