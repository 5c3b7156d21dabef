// Presented frames and the statistics line.
#include "app/FrameStats.h"

#include <cstdio>

// Keeps the count and the first and latest times of presented frames, from which the rate and the
// printed line are worked out on demand.
TFrameStats FrameStats;

void TFrameStats::FramePresented(double nowMs)
{
    // Tested before the count goes up, so that one frame alone opens the span.
    if (Frames == 0)
        FirstFrameMs = nowMs;
    LastFrameMs = nowMs;
    ++Frames;
}

double TFrameStats::FramesPerSecond() const
{
    // Intervals, not frames: the first frame opens the span rather than filling part of it.
    if (Frames < 2 || LastFrameMs <= FirstFrameMs)
        return 0.0;
    // 61 frames over 1000 ms are 60 intervals: 60.0 frames/s.
    return double(Frames - 1) * 1000.0 / (LastFrameMs - FirstFrameMs);
}

std::string FormatStatsLine(const TFrameStats& stats, double mainStartMs, const platform::ResidentMemory& memory)
{
    constexpr double kMegabyte = 1024.0 * 1024.0;
    const double first = stats.Frames > 0 ? stats.FirstFrameMs : 0.0;
    // `mainStartMs` must come from the clock that timed the frames; without a frame, 0.0 stands in
    // for a meaningless difference.
    const double afterMain = stats.Frames > 0 ? stats.FirstFrameMs - mainStartMs : 0.0;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "OrvoNew: %d frames, %.1f frames/s (%d world frames); first frame at %.1f ms on the monotonic "
                  "clock, %.1f ms after main; resident %.1f MB, peak %.1f MB",
                  stats.Frames, stats.FramesPerSecond(), stats.WorldFrames, first, afterMain,
                  double(memory.resident) / kMegabyte, double(memory.peak) / kMegabyte);
    return line;
}
