// The frames the program has presented and the statistics line it prints about them.
#pragma once

#include "platform/process_stats.h"

#include <string>

struct TFrameStats {
    // Presented frames; each shows one or more world frames (the game's clock may run several).
    int Frames = 0;
    int WorldFrames = 0;
    // Monotonic-clock milliseconds at which the first and the latest frame were presented.
    double FirstFrameMs = 0;
    double LastFrameMs = 0;

    void FramePresented(double nowMs);
    // Frames per second from the first presented frame to the latest; 0 before two frames.
    double FramesPerSecond() const;
};

// Every frame of the run, across forms and display set-ups.
extern TFrameStats FrameStats;

// "OrvoNew: N frames, F frames/s (W world frames); first frame at X ms on the monotonic clock, Y ms after
// main; resident A MB, peak B MB", without a newline.
std::string FormatStatsLine(const TFrameStats& stats, double mainStartMs, const platform::ResidentMemory& memory);
