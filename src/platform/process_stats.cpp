// The monotonic clock and resident memory, read from the kernel.
#include "platform/process_stats.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include <time.h>

namespace platform {
namespace {

// The figure of a "Key:   1234 kB" line, in bytes; 0 when the line is missing or odd.
std::uint64_t KilobyteField(std::string_view status, std::string_view key)
{
    std::size_t at = 0;
    // A match counts only at the start of the text or just after a newline, so the key inside
    // another line is passed over.
    while ((at = status.find(key, at)) != std::string_view::npos) {
        if (at == 0 || status[at - 1] == '\n')
            break;
        at += key.size();
    }
    if (at == std::string_view::npos)
        return 0;
    std::size_t pos = at + key.size();
    // from_chars skips no white space itself, so the blanks after the key must be consumed first.
    while (pos < status.size() && (status[pos] == ' ' || status[pos] == '\t'))
        ++pos;
    std::uint64_t kb = 0;
    const char* first = status.data() + pos;
    const char* last = status.data() + status.size();
    auto [end, ec] = std::from_chars(first, last, kb);
    if (ec != std::errc() || end == first)
        return 0;
    std::string_view unit = status.substr(std::size_t(end - status.data()));
    // A number without the expected unit counts as odd and gives 0; 1234 kB gives 1234 * 1024 =
    // 1263616.
    return unit.starts_with(" kB") ? kb * 1024 : 0;
}

} // namespace

double MonotonicMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Both parts are brought to milliseconds: 2 s and 500000000 ns give 2500.0.
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
}

ResidentMemory ParseResidentMemory(std::string_view status)
{
    return {KilobyteField(status, "VmRSS:"), KilobyteField(status, "VmHWM:")};
}

ResidentMemory ReadResidentMemory()
{
#if defined(__EMSCRIPTEN__)
    // The page's memory is all resident and never given back, so its size is both figures.
    const auto bytes = std::uint64_t(__builtin_wasm_memory_size(0)) * 65536u;
    return {bytes, bytes};
#endif
    std::ifstream file("/proc/self/status");
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return ParseResidentMemory(text.str());
}

} // namespace platform
