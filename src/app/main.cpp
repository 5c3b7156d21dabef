// Program entry: the command line, then the program.
#include "app/FrameStats.h"
#include "app/MainUnit.h"
#include "app/ProgramOptions.h"

#include "platform/diagnostics.h"
#include "platform/process_stats.h"

#include <cstdio>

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
    SetDefaultDisplaySettings();
    // Every speed of the game is per frame: paced on the display's refresh it plays at the
    // speed it was made for, however fast the machine draws.
    DisplaySettings.WaitVSync = parsed.Options.WaitVSync;
    FrameLimit = parsed.Options.FrameLimit;
    const int status = RunProgram();
    if (parsed.Options.Stats)
        std::printf("%s\n", FormatStatsLine(FrameStats, mainStart, platform::ReadResidentMemory()).c_str());
    return status;
}
