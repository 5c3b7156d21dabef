// The processor's instruction sets, asked once, and the ceiling over them.
#include "platform/cpu_features.h"

#include <atomic>

namespace platform {
namespace {

// Both the starting ceiling and the one AllowAvx2(true) restores.
constexpr InstructionSet kWidest = InstructionSet::Avx2;

std::atomic<InstructionSet> ceiling{kWidest};

struct Processor {
    bool ssse3, avx2;
};

const Processor& Asked()
{
    static const Processor processor = [] {
#if defined(__EMSCRIPTEN__)
        // The browser build is compiled for WebAssembly's SIMD, which carries SSSE3 and
        // nothing wider: a browser without it does not load the program at all.
        return Processor{true, false};
#else
        __builtin_cpu_init();
        return Processor{__builtin_cpu_supports("ssse3") != 0, __builtin_cpu_supports("avx2") != 0};
#endif
    }();
    return processor;
}

} // namespace

const char* NameOf(InstructionSet set)
{
    switch (set) {
    case InstructionSet::Sse2:
        return "Sse2";
    case InstructionSet::Ssse3:
        return "Ssse3";
    case InstructionSet::Avx2:
        return "Avx2";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

bool ProcessorHas(InstructionSet set)
{
    switch (set) {
    case InstructionSet::Sse2:
        return true;
    case InstructionSet::Ssse3:
        return Asked().ssse3;
    case InstructionSet::Avx2:
        return Asked().avx2;
    }
    return false;
}

void LimitInstructionSets(InstructionSet limit)
{
    // Relaxed order is enough because the ceiling publishes no other data.
    ceiling.store(limit, std::memory_order_relaxed);
}

InstructionSet InstructionSetCeiling()
{
    return ceiling.load(std::memory_order_relaxed);
}

bool CanUse(InstructionSet set)
{
    // The comparison relies on InstructionSet being declared narrowest first: under a ceiling of
    // Ssse3, Sse2 passes and Avx2 fails whatever the processor has.
    return set <= InstructionSetCeiling() && ProcessorHas(set);
}

void AllowAvx2(bool allowed)
{
    LimitInstructionSets(allowed ? kWidest : InstructionSet::Ssse3);
}

} // namespace platform
