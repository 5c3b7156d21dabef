// Program entry: the command line, then the program.
#include "app/FrameStats.h"
#include "app/ProgramOptions.h"
#include "app/ProgramRun.h"

#include "platform/diagnostics.h"
#include "platform/process_stats.h"

#include <cstdio>

// Help goes to standard output with status 0. Bad options go to standard error with status 2, the
// same status a run that could not start returns.
int main(int argc, char* argv[])
{
    // Taken before the options are parsed, so that the time handed to the statistics line includes
    // that work.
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
    const TRunOutcome outcome = RunGame(parsed.Options);
    if (!outcome.EndLine.empty())
        std::printf("%s\n", outcome.EndLine.c_str());
    if (parsed.Options.Stats)
        std::printf("%s\n", FormatStatsLine(FrameStats, mainStart, platform::ReadResidentMemory()).c_str());
    return outcome.Status;
}
