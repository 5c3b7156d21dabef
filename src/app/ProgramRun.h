// The program as its command line asks for it: plain play, a recording or a replay, with
// screenshots, after the options have been read.
#pragma once

#include "app/ExitStatus.h"
#include "app/ProgramOptions.h"

#include <string>

struct TRunOutcome {
    // The process exit status (ExitStatus.h): kExitBadInput when a data folder or a recording
    // cannot be used, a file cannot be written or the run failed, kExitWorldDiffers when a
    // replay's world came out other than its recording's.
    int Status = kExitDone;
    // A recording's or a replay's end-state line; empty for plain play.
    std::string EndLine;
};

// Runs the game once. The data folder and the AVX2 switch are set for the whole process;
// everything else this sets (the session, the game's clock, the display settings) is put
// back before it returns.
TRunOutcome RunGame(const TProgramOptions& options);
