// Figures about this process for its own report: the monotonic clock and resident memory.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// CLOCK_MONOTONIC in milliseconds, the clock other processes read too, so a harness can
// set its own readings beside ours.
double MonotonicMilliseconds();

// Resident memory now and its peak, in bytes; zero when the system does not say.
struct ResidentMemory {
    std::uint64_t resident = 0;
    std::uint64_t peak = 0;
};

ResidentMemory ReadResidentMemory();
// The VmRSS and VmHWM lines of a /proc/<pid>/status text.
ResidentMemory ParseResidentMemory(std::string_view status);

} // namespace platform
