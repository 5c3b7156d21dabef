// Program entry: the command line, then the program.
#include "app/FrameStats.h"
#include "app/MainUnit.h"
#include "app/PlaySession.h"
#include "app/ProgramOptions.h"

#include "platform/cpu_features.h"
#include "platform/diagnostics.h"
#include "platform/process_stats.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/headless.h"
#include "platform/win/system.h"

#include <cstdio>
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

} // namespace

int main(int argc, char* argv[])
{
    const double mainStart = platform::MonotonicMilliseconds();
    const TParsedOptions parsed = ParseProgramOptions(argc, argv);
    if (parsed.Outcome == TOptionsOutcome::Help) {
        std::fputs(ProgramUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.Outcome == TOptionsOutcome::Bad) {
        platform::ReportProblem(parsed.Problem);
        std::fputs(ProgramUsage().c_str(), stderr);
        return 2;
    }
    // A folder that is not there is a mistake on the command line like a misspelt option, so
    // the same status; it is caught before the window opens rather than as a missing town.
    // The usage is left out: the option itself was right.
    if (!parsed.Options.DataFolder.empty()) {
        const std::string problem = platform::DataFolderProblem(parsed.Options.DataFolder);
        if (!problem.empty()) {
            platform::ReportProblem("--data " + problem);
            return 2;
        }
        platform::SetDataFolder(parsed.Options.DataFolder);
    }
    const TProgramOptions& options = parsed.Options;
    if (options.Headless)
        platform::UseHeadlessDrivers();
    if (options.NoAvx2 || AvxTurnedOffByEnvironment())
        platform::AllowAvx2(false);

    const TSessionMode mode = SessionModeOf(options);
    TPlaySession session(mode, mode == TSessionMode::Replay ? options.ReplayPath : options.RecordPath,
                         TFrameShots(options.ShotsFolder, options.ShotEvery));
    std::string problem;
    if (!session.Load(problem) || !session.CanWrite(problem)) {
        platform::ReportProblem(problem);
        return 2;
    }
    if (mode != TSessionMode::Play || !options.ShotsFolder.empty())
        PlaySession = &session;
    if (session.UsesFrameClock())
        platform::SetClock([] { return DWORD(std::uint64_t(std::uint32_t(FrameCount)) * 1000 / 60); });

    SetDefaultDisplaySettings();
    // Every speed of the game is per frame: paced on the display's refresh it plays at the
    // speed it was made for, however fast the machine draws. Nobody watches a headless run.
    DisplaySettings.WaitVSync = options.WaitVSync && !options.Headless;
    FrameLimit = options.FrameLimit;
    int status = RunProgram();
    PlaySession = nullptr;
    if (!session.Finish(problem)) {
        platform::ReportProblem(problem);
        status = 1;
    }
    if (mode != TSessionMode::Play)
        std::printf("%s\n", session.EndLine().c_str());
    if (!session.ShotsOk())
        status = 1;
    if (parsed.Options.Stats)
        std::printf("%s\n", FormatStatsLine(FrameStats, mainStart, platform::ReadResidentMemory()).c_str());
    return status;
}
