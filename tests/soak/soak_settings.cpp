// The soak's settings from the environment.
#include "soak/soak_settings.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// False when the variable is set but is no whole number in [lowest, highest].
bool ReadNumber(const char* name, long long lowest, long long highest, long long& value, std::string& error)
{
    const char* text = std::getenv(name);
    // Unset and empty are treated alike: `value` keeps the default the caller put in it.
    if (!text || !*text)
        return true;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so a stale value
    // would reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    // Trailing text leaves `end` short of the terminator: "100x" parses as 100 but stops at the x.
    if (errno != 0 || *end != '\0' || parsed < lowest || parsed > highest) {
        error = std::string(name) + "=" + text + " is no whole number from " + std::to_string(lowest) + " to " +
                std::to_string(highest);
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

SoakSettings SoakSettingsFromEnvironment(std::string& error)
{
    SoakSettings settings;
    constexpr long long kMaxInt = std::numeric_limits<int>::max();
    // long long covers both int and uint32_t, so the ranges are checked before anything is
    // narrowed.
    long long frames = settings.Frames;
    long long seed = settings.Seed;
    long long every = settings.RssEvery;
    // The first bad variable ends the chain, and `settings` goes back with its defaults, since
    // nothing has been copied into it yet.
    if (!ReadNumber("ORVO_SOAK_FRAMES", 1, kMaxInt, frames, error) ||
        !ReadNumber("ORVO_SOAK_SEED", 0, std::numeric_limits<std::uint32_t>::max(), seed, error) ||
        !ReadNumber("ORVO_SOAK_RSS_EVERY", 1, kMaxInt, every, error))
        return settings;
    settings.Frames = int(frames);
    settings.Seed = std::uint32_t(seed);
    settings.RssEvery = int(every);
    if (const char* path = std::getenv("ORVO_SOAK_RSS_LOG"))
        settings.RssLogPath = path;
    return settings;
}
