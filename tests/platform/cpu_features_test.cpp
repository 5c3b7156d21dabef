// The instruction-set ceiling: which forms each setting lets the pixel loops take.
#include "support/instruction_sets.h"

#include <functional>

namespace {

using platform::CanUse;
using platform::InstructionSet;
using platform::ProcessorHas;

// Puts the widest ceiling back, whatever a case left.
class InstructionSetLimits : public ::testing::Test {
  protected:
    // AllowAvx2(true) sets the ceiling to AVX2 even from SSE2, as a case below checks, so this one
    // call undoes whatever limit a test left.
    void TearDown() override { platform::AllowAvx2(true); }
};

TEST_F(InstructionSetLimits, EachSettingReachesTheFormsBelowIt)
{
    struct Case {
        const char* what;
        std::function<void()> apply;
        bool sse2, ssse3, avx2; // allowed, where the processor has the set
    };
    const Case cases[] = {
        {"the widest ceiling", [] {}, true, true, true},
        {"ceiling SSE2", [] { platform::LimitInstructionSets(InstructionSet::Sse2); }, true, false, false},
        {"ceiling SSSE3", [] { platform::LimitInstructionSets(InstructionSet::Ssse3); }, true, true, false},
        {"ceiling AVX2", [] { platform::LimitInstructionSets(InstructionSet::Avx2); }, true, true, true},
        // The program's switch: no AVX2, the SSSE3 shuffles kept.
        {"AVX2 refused", [] { platform::AllowAvx2(false); }, true, true, false},
        {"AVX2 refused after an SSE2 ceiling",
         [] {
             // The switch sets the ceiling outright and does not keep the lower of the two:
             // refusing AVX2 after an SSE2 ceiling raises it to SSSE3.
             platform::LimitInstructionSets(InstructionSet::Sse2);
             platform::AllowAvx2(false);
         },
         true, true, false},
        {"AVX2 allowed again after an SSE2 ceiling",
         [] {
             platform::LimitInstructionSets(InstructionSet::Sse2);
             platform::AllowAvx2(true);
         },
         true, true, true},
        {"a test's scope at SSE2 ended, under the program's switch",
         [] {
             platform::AllowAvx2(false);
             // The scope ends with the lambda, before anything is checked, so the case sees the
             // SSSE3 ceiling that the switch had set and not SSE2.
             platform::ScopedInstructionSet scope(InstructionSet::Sse2);
         },
         true, true, false},
    };
    // Tests before this one must have put the ceiling back: it starts at the widest.
    ASSERT_EQ(platform::InstructionSetCeiling(), InstructionSet::Avx2);
    for (const Case& c : cases) {
        // Each case starts from the widest ceiling, so the order of the table does not matter.
        platform::AllowAvx2(true);
        c.apply();
        EXPECT_EQ(CanUse(InstructionSet::Sse2), c.sse2) << c.what;
        // A form is usable only when both the ceiling and the processor allow it, so on a
        // processor without SSSE3 the expected answer is no in each case.
        EXPECT_EQ(CanUse(InstructionSet::Ssse3), c.ssse3 && ProcessorHas(InstructionSet::Ssse3)) << c.what;
        EXPECT_EQ(CanUse(InstructionSet::Avx2), c.avx2 && ProcessorHas(InstructionSet::Avx2)) << c.what;
    }
}

// An inner scope may raise the ceiling above the outer one. Each scope puts back what it found,
// not the widest, so the ceiling goes SSSE3, SSE2, AVX2, SSE2, SSSE3.
TEST_F(InstructionSetLimits, AScopeHoldsItsCeilingUntilItEnds)
{
    platform::LimitInstructionSets(InstructionSet::Ssse3);
    {
        platform::ScopedInstructionSet outer(InstructionSet::Sse2);
        EXPECT_EQ(platform::InstructionSetCeiling(), InstructionSet::Sse2);
        {
            platform::ScopedInstructionSet inner(InstructionSet::Avx2);
            EXPECT_EQ(platform::InstructionSetCeiling(), InstructionSet::Avx2);
        }
        EXPECT_EQ(platform::InstructionSetCeiling(), InstructionSet::Sse2);
    }
    EXPECT_EQ(platform::InstructionSetCeiling(), InstructionSet::Ssse3);
}

} // namespace
