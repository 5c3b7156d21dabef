// Which instruction sets the processor offers, and the ceiling the pixel loops keep to.
// The baseline is SSE2 (every x86-64 processor); a routine marked ORVO_TARGET_SSSE3 or
// ORVO_TARGET_AVX2 is compiled for that set alone and is called only where CanUse says so.
#pragma once

// In the browser the vector instructions are WebAssembly's 128-bit ones, onto which the build
// maps SSE2 and SSSE3 for the whole program (-msse2 -mssse3): no routine needs a target of its
// own there, and no 256-bit form exists.
#if defined(__EMSCRIPTEN__)
#define ORVO_TARGET_SSSE3
#define ORVO_AVX2_FORMS 0
#else
#define ORVO_TARGET_SSSE3 __attribute__((target("ssse3")))
#define ORVO_TARGET_AVX2 __attribute__((target("avx2")))
#define ORVO_AVX2_FORMS 1
#endif

namespace platform {

// The forms a pixel loop comes in, narrowest first. A loop with no form of its own for a
// set runs its next narrower one.
enum class InstructionSet { Sse2, Ssse3, Avx2 };

inline constexpr InstructionSet kInstructionSets[] = {InstructionSet::Sse2, InstructionSet::Ssse3,
                                                      InstructionSet::Avx2};

// "Sse2", "Ssse3" or "Avx2": the names tests and benchmarks give the forms.
const char* NameOf(InstructionSet set);

// Asked of the processor once, whatever the ceiling.
bool ProcessorHas(InstructionSet set);

// Tests and benchmarks lower the ceiling to reach the narrower forms on any machine; until
// then it is the widest set there is, and every loop takes the widest form the processor
// runs. Routines are chosen when a draw or a conversion starts, so this is set between draws.
void LimitInstructionSets(InstructionSet ceiling);
InstructionSet InstructionSetCeiling();

// The processor has `set` and the ceiling reaches it.
bool CanUse(InstructionSet set);

// false holds every loop below its AVX2 form (a ceiling of SSSE3); true lifts the ceiling.
void AllowAvx2(bool allowed);

// Holds the ceiling at `set` for a scope and puts the one before back after it.
class ScopedInstructionSet {
  public:
    explicit ScopedInstructionSet(InstructionSet set) : previous_(InstructionSetCeiling())
    {
        LimitInstructionSets(set);
    }
    ~ScopedInstructionSet() { LimitInstructionSets(previous_); }
    ScopedInstructionSet(const ScopedInstructionSet&) = delete;
    ScopedInstructionSet& operator=(const ScopedInstructionSet&) = delete;

  private:
    InstructionSet previous_;
};

} // namespace platform
