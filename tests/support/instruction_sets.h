// The forms of the pixel loops as a test parameter: each test over them runs once per form,
// named after it, and skips the forms the processor cannot run.
#pragma once

#include "platform/cpu_features.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace platform {

// Found by the test framework beside the type, for its messages.
inline void PrintTo(InstructionSet set, std::ostream* os)
{
    *os << NameOf(set);
}

} // namespace platform

namespace test_support {

using platform::InstructionSet;
using platform::kInstructionSets;
using platform::ScopedInstructionSet;

// For INSTANTIATE_TEST_SUITE_P over kInstructionSets alone: "Sse2", "Ssse3", "Avx2".
inline std::string InstructionSetName(const ::testing::TestParamInfo<InstructionSet>& info)
{
    return platform::NameOf(info.param);
}

} // namespace test_support

// In a test body or SetUp: a form the processor lacks would run its narrower form again
// under the wider name, so the test is skipped instead, saying why.
#define ORVO_SKIP_UNLESS_PROCESSOR_HAS(set)                                                                            \
    do {                                                                                                               \
        if (!platform::ProcessorHas(set))                                                                              \
            GTEST_SKIP() << "this processor has no " << platform::NameOf(set);                                         \
    } while (false)
