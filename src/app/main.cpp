// Program entry: the command line, then the program.
#include "app/ExitStatus.h"
#include "app/FrameStats.h"
#include "app/ProgramOptions.h"
#include "app/ProgramRun.h"

#include "platform/diagnostics.h"
#include "platform/process_stats.h"

#include <cstdio>

// Parses the command line, then prints the usage, reports a bad option or runs the game, each path
// ending in its own exit status. The clock is read first, so that the statistics line can count
// from the start of the program.
int main(int argc, char* argv[])
{
    const double mainStart = platform::MonotonicMilliseconds();
    const TParsedOptions parsed = ParseProgramOptions(argc, argv);
    if (parsed.Outcome == TOptionsOutcome::Help) {
        std::fputs(ProgramUsage().c_str(), stdout);
        return kExitDone;
    }
    if (parsed.Outcome == TOptionsOutcome::Bad) {
        // One line, as every refusal: the usage is a --help away.
        platform::ReportProblem(parsed.Problem + "; see OrvoNew --help");
        return kExitBadCommandLine;
    }
    const TRunOutcome outcome = RunGame(parsed.Options);
    if (!outcome.EndLine.empty())
        std::printf("%s\n", outcome.EndLine.c_str());
    // Resident memory is read here, after RunGame has returned, and the line follows any end line
    // on standard output.
    if (parsed.Options.Stats)
        std::printf("%s\n", FormatStatsLine(FrameStats, mainStart, platform::ReadResidentMemory()).c_str());
    return outcome.Status;
}
