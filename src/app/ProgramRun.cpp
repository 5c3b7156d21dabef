// One run of the game for the options given.
#include "app/ProgramRun.h"

#include "app/FrameStats.h"
#include "app/MainUnit.h"
#include "app/PlaySession.h"

#include "actors/Random.h"
#include "display/GxDirectDraw.h"

#include "platform/cpu_features.h"
#include "platform/diagnostics.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/headless.h"
#include "platform/win/system.h"
#include "platform/win/window_focus.h"

#include <cstdlib>
#include <cstring>

namespace {

bool AvxTurnedOffByEnvironment()
{
    const char* value = std::getenv("ORVO_NO_AVX2");
    return value && *value && std::strcmp(value, "0") != 0;
}

TSessionMode SessionModeOf(const TProgramOptions& options)
{
    if (!options.RecordPath.empty())
        return TSessionMode::Record;
    if (!options.ReplayPath.empty())
        return TSessionMode::Replay;
    return TSessionMode::Play;
}

TRunOutcome Refused(const std::string& problem)
{
    platform::ReportProblem(problem);
    return {kExitBadInput, {}};
}

} // namespace

TRunOutcome RunGame(const TProgramOptions& options)
{
    // A folder that is not there is input the game cannot use, like a damaged recording; it is
    // caught before the window opens rather than as a missing town.
    if (!options.DataFolder.empty()) {
        const std::string problem = platform::DataFolderProblem(options.DataFolder);
        if (!problem.empty())
            return Refused("--data " + problem);
        platform::SetDataFolder(options.DataFolder);
    }
    if (options.Headless)
        platform::UseHeadlessDrivers();
    if (options.NoAvx2 || AvxTurnedOffByEnvironment())
        platform::AllowAvx2(false);

    const TSessionMode mode = SessionModeOf(options);
    TPlaySession session(mode, mode == TSessionMode::Replay ? options.ReplayPath : options.RecordPath,
                         TFrameShots(options.ShotsFolder, options.ShotEvery));
    std::string problem;
    if (!session.Load(problem) || !session.CanWrite(problem))
        return Refused(problem);
    if (mode != TSessionMode::Play || !options.ShotsFolder.empty())
        PlaySession = &session;
    if (session.UsesFrameClock())
        platform::SetClock(FrameClock);
    // The recording says when the window lost and found the focus; the window system's own
    // comings and goings during the replay must not change what it draws.
    platform::FollowSystemFocus(mode != TSessionMode::Replay);

    // A run after another in the same process (the page's next session) starts as the first
    // did: the same random sequence, the frame-rate readout and the statistics counting
    // afresh. A recording made in either replays in the other.
    RestartRandom();
    FrameRateCounters = {};
    FrameStats = {};
    SetDefaultDisplaySettings();
    DisplaySettings.FullScreen = !options.Window;
    ChosenWindowScale = options.WindowScale;
    // Every speed of the game is per frame: on its own clock of 60 frames a second, each
    // presented on the display's blank, it plays at the speed it was made for whatever the
    // display's refresh and however fast the machine draws. Nobody watches a headless run.
    DisplaySettings.WaitVSync = options.WaitVSync && !options.Headless;
    PacedFrames = DisplaySettings.WaitVSync;
    FrameLimit = options.FrameLimit;
    WatchDataFiles = options.Watch;
    TRunOutcome outcome;
    outcome.Status = RunProgram();
    WatchDataFiles = false;
    PlaySession = nullptr;
    platform::SetClock(nullptr);
    platform::FollowSystemFocus(true);
    FrameLimit = 0;
    PacedFrames = false;
    ChosenWindowScale = 0;

    if (!session.Finish(problem)) {
        platform::ReportProblem(problem);
        outcome.Status = kExitBadInput;
    }
    if (!session.ShotsOk())
        outcome.Status = kExitBadInput;
    if (!session.Divergence().empty()) {
        platform::ReportProblem(session.Divergence());
        outcome.Status = kExitWorldDiffers;
    }
    if (mode != TSessionMode::Play)
        outcome.EndLine = session.EndLine();
    return outcome;
}
