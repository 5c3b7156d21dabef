// The command line, read with getopt_long.
#include "app/ProgramOptions.h"

#include <charconv>
#include <climits>
#include <cstring>

#include <getopt.h>

namespace {

enum : int { kNoVSync = 1000, kFrames, kStats, kData };

// clang-format off
const option kLongOptions[] = {
    {"no-vsync", no_argument, nullptr, kNoVSync},
    {"frames", required_argument, nullptr, kFrames},
    {"stats", no_argument, nullptr, kStats},
    {"data", required_argument, nullptr, kData},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};
// clang-format on

bool ReadFrameCount(const char* text, int& frames)
{
    const char* end = text + std::strlen(text);
    auto [stop, ec] = std::from_chars(text, end, frames);
    return ec == std::errc() && stop == end && stop != text && frames > 0;
}

TParsedOptions Bad(std::string problem)
{
    TParsedOptions parsed;
    parsed.Outcome = TOptionsOutcome::Bad;
    parsed.Problem = std::move(problem);
    return parsed;
}

} // namespace

TParsedOptions ParseProgramOptions(int argc, char* argv[])
{
    TParsedOptions parsed;
    // getopt keeps its place in globals: start afresh and say nothing itself.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int previous = optind ? optind : 1;
        // '+': stop at the first word that is not an option; ':': tell a missing value apart.
        const int c = getopt_long(argc, argv, "+:h", kLongOptions, nullptr);
        if (c == -1)
            break;
        switch (c) {
        case kNoVSync:
            parsed.Options.WaitVSync = false;
            break;
        case kFrames:
            if (!ReadFrameCount(optarg, parsed.Options.FrameLimit))
                return Bad(std::string("--frames wants a whole number of frames above 0, not '") + optarg + "'");
            break;
        case kStats:
            parsed.Options.Stats = true;
            break;
        case kData:
            // An empty folder name would quietly mean the current folder.
            if (*optarg == '\0')
                return Bad("--data wants a folder, not ''");
            parsed.Options.DataFolder = optarg;
            break;
        case 'h':
            parsed.Outcome = TOptionsOutcome::Help;
            break;
        case ':':
            return Bad(std::string(argv[previous < argc ? previous : argc - 1]) + " needs a value");
        default:
            return Bad(std::string("unknown option ") + argv[previous < argc ? previous : argc - 1]);
        }
    }
    if (optind < argc)
        return Bad(std::string("unexpected argument '") + argv[optind] + "'");
    return parsed;
}

std::string ProgramUsage()
{
    return "Usage: OrvoNew [options]\n"
           "  --no-vsync   draw frames as fast as they come instead of on the display's refresh\n"
           "  --frames N   close by itself after N frames (exit status 0)\n"
           "  --stats      at exit print the frame rate, the first frame's time and memory use\n"
           "  --data DIR   take the map, archive, tune, sheets and effect bitmap from DIR where it\n"
           "               holds them (Parola.HMp, Byul.Dat, Title.MID, PAROLA1-8.BMP, AUX1.BMP,\n"
           "               ice_ball.bmp), the built-in ones otherwise\n"
           "  -h, --help   show this text\n";
}
