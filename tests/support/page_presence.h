// Whether a page of this process's memory is mapped in now, from the kernel's page map.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

namespace test_support {

// True when the page holding `p` is present in this process (not merely in the page
// cache); false when it is not, or when the page map cannot be read.
inline bool PagePresent(const void* p)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const int map = open("/proc/self/pagemap", O_RDONLY);
    if (map < 0)
        return false;
    std::uint64_t entry = 0;
    const off_t at = off_t(reinterpret_cast<std::uintptr_t>(p) / page * sizeof(entry));
    const bool read = pread(map, &entry, sizeof(entry), at) == ssize_t(sizeof(entry));
    close(map);
    return read && ((entry >> 63) & 1);
}

} // namespace test_support
