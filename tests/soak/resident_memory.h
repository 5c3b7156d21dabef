// The process's resident memory, as the kernel reports it.
#pragma once

#include <cstdint>

// VmRSS of this process in kilobytes; -1 where the kernel does not say. The C library is
// first asked to hand freed heap pages back, so the figure follows the memory in use rather
// than what the allocator happens to keep after the surfaces of a display mode were freed.
std::int64_t ResidentKilobytes();
