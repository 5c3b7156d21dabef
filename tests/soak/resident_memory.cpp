// The process's resident memory from /proc/self/status.
#include "soak/resident_memory.h"

#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sstream>
#include <string>

// Scans the status lines for the VmRSS one and parses its number; a file that does not open yields
// no lines and so ends in -1.
std::int64_t ResidentKilobytes()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0)
            continue;
        // The label is six characters; extraction skips the blanks after it and stops before the
        // unit.
        std::istringstream fields(line.substr(6));
        std::int64_t kilobytes = -1;
        fields >> kilobytes;
        return fields ? kilobytes : -1;
    }
    return -1;
}
