// The command line, read with getopt_long.
#include "app/ProgramOptions.h"

#include "app/ExitStatus.h"

#include <charconv>
#include <climits>
#include <cstring>

#include <getopt.h>

namespace {

// Turns the command line into a TParsedOptions: options to run with, a request for help, or one
// sentence on what is wrong. ParseProgramOptions loops over getopt_long, which looks words up in
// kLongOptions and returns the number given there; the switch stores the value or leaves at once
// through Bad. Rules that involve two options wait until the loop is over. The place in argv and
// the current value live in getopt's globals, so two parses must not run at the same time. A new
// option needs a number, a table row, a case and a line in ProgramUsage.
enum : int {
    // The numbers start well above the character codes, because getopt_long returns them through
    // the same int as 'h', ':' and '?'.
    kNoVSync = 1000,
    kFrames,
    kStats,
    kData,
    kRecord,
    kReplay,
    kHeadless,
    kShots,
    kEvery,
    kNoAvx2,
    kWindow,
    kScale,
    kWatch
};

// clang-format off
const option kLongOptions[] = {
    {"no-vsync", no_argument, nullptr, kNoVSync},
    {"frames", required_argument, nullptr, kFrames},
    {"stats", no_argument, nullptr, kStats},
    {"data", required_argument, nullptr, kData},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"headless", no_argument, nullptr, kHeadless},
    {"shots", required_argument, nullptr, kShots},
    {"every", required_argument, nullptr, kEvery},
    {"no-avx2", no_argument, nullptr, kNoAvx2},
    {"window", no_argument, nullptr, kWindow},
    {"scale", required_argument, nullptr, kScale},
    {"watch", no_argument, nullptr, kWatch},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};
// clang-format on

bool ReadPositive(const char* text, int& frames)
{
    const char* end = text + std::strlen(text);
    auto [stop, ec] = std::from_chars(text, end, frames);
    // The whole text must be one number: "12x" stops early, "" and "+5" have no number at the
    // start, "0" and "-3" are not above 0, and 99999999999 does not fit an int. The output may
    // already have been changed when this returns false, so a caller must drop it then, as the
    // parser does by returning Bad.
    return ec == std::errc() && stop == end && stop != text && frames > 0;
}

TParsedOptions Bad(std::string problem)
{
    // A fresh result, so none of the options read before the mistake reach the caller.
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
    // Messages come from the cases below instead, so that each problem reaches the caller as text.
    opterr = 0;
    for (;;) {
        // The index of the word about to be read, kept for the error messages because optind may
        // have moved on by then. It is 0 just before the first call, when the word is argv[1]. For
        // "--stats --bogus" the second call starts with previous at 2, which names --bogus.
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
            // Zero is refused although it is the field's default: there it means no limit, which
            // is asked for by leaving the option out. The same holds for --every and --scale.
            if (!ReadPositive(optarg, parsed.Options.FrameLimit))
                return Bad(std::string("--frames wants a whole number of frames above 0, not '") + optarg + "'");
            break;
        case kStats:
            parsed.Options.Stats = true;
            break;
        case kData:
            // An empty folder name would quietly mean the current folder.
            if (*optarg == '\0')
                return Bad("--data wants a folder, not ''");
            // optarg points into argv, and the assignment copies the text. An option given twice
            // keeps its last value, here and for the paths below.
            parsed.Options.DataFolder = optarg;
            break;
        case kRecord:
        case kReplay:
        case kShots: {
            // These three differ just in the field they fill and in the words of the message, so
            // they share one check for an empty value. An empty path has to be refused, since
            // later code takes it to mean that the option was not given.
            const char* name = c == kRecord ? "--record" : c == kReplay ? "--replay" : "--shots";
            if (*optarg == '\0')
                return Bad(std::string(name) +
                           (c == kShots ? " wants a folder, not ''" : " wants a file name, not ''"));
            (c == kRecord   ? parsed.Options.RecordPath
             : c == kReplay ? parsed.Options.ReplayPath
                            : parsed.Options.ShotsFolder) = optarg;
            break;
        }
        case kHeadless:
            // Whether something will end such a run is checked after the loop, because --frames or
            // --replay may come later on the line.
            parsed.Options.Headless = true;
            break;
        case kEvery:
            if (!ReadPositive(optarg, parsed.Options.ShotEvery))
                return Bad(std::string("--every wants a whole number of frames above 0, not '") + optarg + "'");
            break;
        case kNoAvx2:
            parsed.Options.NoAvx2 = true;
            break;
        case kWindow:
            parsed.Options.Window = true;
            break;
        case kScale:
            if (!ReadPositive(optarg, parsed.Options.WindowScale))
                return Bad(std::string("--scale wants a whole number above 0, not '") + optarg + "'");
            break;
        case kWatch:
            parsed.Options.Watch = true;
            break;
        case 'h':
            // Parsing goes on after a request for help, so a mistake elsewhere on the line still
            // wins: "--help --bogus" comes out as Bad.
            parsed.Outcome = TOptionsOutcome::Help;
            break;
        case ':':
            // The leading ':' in the option string makes a missing value arrive here rather than
            // as '?'. In "--stats --data" the word named is --data, at index 2. The index is held
            // to the last word so that it cannot run past the arguments.
            return Bad(std::string(argv[previous < argc ? previous : argc - 1]) + " needs a value");
        default:
            // getopt_long answers '?' for a name it does not know, for a shortened one that fits
            // several options, such as --s, and for a value given to an option that takes none,
            // such as --stats=1.
            return Bad(std::string("unknown option ") + argv[previous < argc ? previous : argc - 1]);
        }
    }
    // What is left begins at the first word that is not an option, since the '+' stops the reading
    // there. For "--stats town --window" the message names town and --window is not read.
    if (optind < argc)
        return Bad(std::string("unexpected argument '") + argv[optind] + "'");
    // From here on the options are compared with each other, after all of them are in, so their
    // order on the command line makes no difference. An empty path or a zero count means the
    // option was not given.
    const TProgramOptions& o = parsed.Options;
    if (!o.RecordPath.empty() && !o.ReplayPath.empty())
        return Bad("--record and --replay cannot be used together");
    // Without a folder there would be nowhere to put the frames. The other way round is fine:
    // --shots alone takes the last frame.
    if (o.ShotEvery > 0 && o.ShotsFolder.empty())
        return Bad("--every needs --shots DIR");
    // Only the data folder is the maker's to save into; a replay must play on the data it was
    // made with, and a recording made while files change could never be played back.
    if (o.Watch && o.DataFolder.empty())
        return Bad("--watch needs --data DIR, the folder whose files it watches");
    if (o.Watch && !o.ReplayPath.empty())
        return Bad("--watch cannot be used with --replay: a replay plays on the data it was made with");
    if (o.Watch && !o.RecordPath.empty())
        return Bad("--watch cannot be used with --record: a recording made while files change cannot be replayed");
    // With no window there is no Esc: only a replay's end or a frame limit closes the run.
    if (o.Headless && o.ReplayPath.empty() && o.FrameLimit == 0)
        return Bad("--headless needs --replay FILE or --frames N, or nothing would ever end it");
    // The outcome here is Run, or Help when that was asked for and nothing else was wrong.
    return parsed;
}

std::string ProgramUsage()
{
    // The exit statuses are put in from the constants in ExitStatus.h, so the text follows them
    // when they change. The option lines are plain text and have to be kept in step with
    // kLongOptions by hand.
    return "Usage: OrvoNew [options]\n"
           "  --no-vsync       one world frame per drawn frame, as fast as the machine draws, instead\n"
           "                   of 60 world frames a second on the display's refresh\n"
           "  --frames N       close by itself after N frames (exit status 0)\n"
           "  --stats          at exit print the frame rate, the first frame's time and memory use\n"
           "  --data DIR       take the map, archive, tune, sheets and effect bitmap from DIR where\n"
           "                   it holds them (Parola.HMp, Byul.Dat, Title.MID, PAROLA1-8.BMP,\n"
           "                   AUX1.BMP, ice_ball.bmp), else from beside the program, else the\n"
           "                   built-in ones\n"
           "  --watch          with --data: read DIR's files again whenever one is saved (from\n"
           "                   Tiled or an image editor), between two frames; a damaged one gets\n"
           "                   one line and the game keeps what it had\n"
           "  --record FILE    write the input of every frame to FILE when the game ends, to hand\n"
           "                   the session over or replay it\n"
           "  --replay FILE    play FILE's input again instead of the mouse and keyboard (Esc stops\n"
           "                   it); ends after its last frame\n"
           "  --headless       no window and no sound (replays on a machine without a display);\n"
           "                   needs --replay or --frames\n"
           "  --shots DIR      write the last presented frame as PNG into DIR,\n"
           "  --every K        and every K-th frame too\n"
           "  --no-avx2        leave the AVX2 forms of the pixel loops unused (or ORVO_NO_AVX2=1)\n"
           "  --window         start in a window instead of full screen (Alt+Enter switches)\n"
           "  --scale N        show the window N times the picture's size; by default as many\n"
           "                   whole times as the screen takes\n"
           "  -h, --help       show this text\n"
           "A recording and its replay each end with a line of the world's state. Under --replay\n"
           "(and --record with --shots) the game's clock counts 60 frames a second whatever the\n"
           "machine does, so every run draws the same frames.\n"
           "Exit status: " +
           std::to_string(kExitDone) + " done, " + std::to_string(kExitBadInput) +
           " the input is wrong or the run failed, " + std::to_string(kExitBadCommandLine) +
           " the command line is wrong,\n" + std::to_string(kExitWorldDiffers) +
           " a replay's world differs from its recording's.\n";
}
