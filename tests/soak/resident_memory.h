// The process's resident memory, as the kernel reports it.
#pragma once

#include <cstdint>

// VmRSS of this process in kilobytes; -1 where the kernel does not say.
std::int64_t ResidentKilobytes();
