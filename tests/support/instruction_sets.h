// The pixel loops come in an SSE2 form and, where the processor has it, an AVX2 form.
// Tests that compare them with the reference run once with each.
#pragma once

#include "platform/cpu_features.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

struct InstructionSet {
    const char* name;
    bool avx2; // false: the SSE2 forms, whatever the processor offers
};

// On a processor without AVX2 both entries run the SSE2 forms.
inline constexpr InstructionSet kInstructionSets[] = {{"Widest", true}, {"Sse2", false}};

// Holds the choice for a scope and restores the widest forms after it.
class ScopedInstructionSet {
  public:
    explicit ScopedInstructionSet(const InstructionSet& set) { platform::AllowAvx2(set.avx2); }
    ~ScopedInstructionSet() { platform::AllowAvx2(true); }
    ScopedInstructionSet(const ScopedInstructionSet&) = delete;
    ScopedInstructionSet& operator=(const ScopedInstructionSet&) = delete;
};

} // namespace test_support
