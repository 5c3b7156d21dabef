// Program entry: the command line, then the program.
#include "app/FrameStats.h"
#include "app/MainUnit.h"
#include "app/ProgramOptions.h"

#include "platform/diagnostics.h"
#include "platform/process_stats.h"
#include "platform/rtl/data_folder.h"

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
