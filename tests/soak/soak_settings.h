// How long the soak runs, which input it replays and where it logs resident memory, from
// the environment.
#pragma once

#include <cstdint>
#include <string>

struct SoakSettings {
    int Frames = 10000;
    // A fixed seed replays the same input on every run; another seed is another user.
    std::uint32_t Seed = 20240611;
    // Empty: no memory log.
    std::string RssLogPath;
    int RssEvery = 100;
};

// ORVO_SOAK_FRAMES, ORVO_SOAK_SEED, ORVO_SOAK_RSS_LOG and ORVO_SOAK_RSS_EVERY override the
// defaults. A value that is not a positive whole number (zero is a seed too) leaves `error`
// saying which.
SoakSettings SoakSettingsFromEnvironment(std::string& error);
