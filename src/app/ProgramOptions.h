// The command line: frame pacing, a frame limit, a statistics line for measuring runs and a
// folder of the player's own data files.
#pragma once

#include <string>

struct TProgramOptions {
    // Present on the display's vertical blank (--no-vsync turns it off).
    bool WaitVSync = true;
    // Frames to run before the form closes itself (--frames N); 0 runs until the user quits.
    int FrameLimit = 0;
    // Print the statistics line at exit (--stats).
    bool Stats = false;
    // A folder whose files are used before the built-in ones (--data DIR); empty for none.
    // Only its spelling is checked here: whether it can be read is a matter for the start.
    std::string DataFolder;
};

enum class TOptionsOutcome { Run, Help, Bad };

struct TParsedOptions {
    TOptionsOutcome Outcome = TOptionsOutcome::Run;
    TProgramOptions Options;
    // What is wrong with a bad command line, for the line before the usage.
    std::string Problem;
};

// Reads argv[1 ..] with getopt_long (which may reorder argv).
TParsedOptions ParseProgramOptions(int argc, char* argv[]);

// The usage text, ending in a newline.
std::string ProgramUsage();
