// The command line: frame pacing, a frame limit, a statistics line for measuring runs, a
// folder of the player's own data files, recording, replaying and screenshots, and the window.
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
    // Read the data folder's files again whenever they are saved (--watch; needs --data).
    bool Watch = false;
    // Write the input of every frame to this file (--record FILE).
    std::string RecordPath;
    // Play a recording instead of reading the devices (--replay FILE).
    std::string ReplayPath;
    // No window and no sound: SDL's dummy drivers (--headless).
    bool Headless = false;
    // Screenshots of presented frames into this folder (--shots DIR), every ShotEvery frames
    // (--every K) and at the last one; ShotEvery 0 takes the last only.
    std::string ShotsFolder;
    int ShotEvery = 0;
    // Leave the AVX2 forms of the pixel loops unused (--no-avx2).
    bool NoAvx2 = false;
    // Start in a window rather than full screen (--window).
    bool Window = false;
    // The window's whole scale (--scale N); 0 takes the largest that fits the screen.
    int WindowScale = 0;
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
