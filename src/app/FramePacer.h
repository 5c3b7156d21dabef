// The game's own clock: the world advances 60 frames a second of real time, and each drawn
// frame is presented on the display's blank nearest the time of the world frames it shows.
#pragma once

#include <cstdint>

// What the shell does for the next drawn frame: sleep until WakeAt (nanoseconds on the
// monotonic clock; nothing when it has passed), then run WorldFrames world frames and draw
// the last of them. The present's own wait for the blank then lands on the blank planned.
struct TFramePlan {
    std::int64_t WakeAt = 0;
    int WorldFrames = 1;
};

class TFramePacer {
  public:
    static constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    static constexpr int kWorldFramesPerSecond = 60;
    // Where drawing cannot keep up, at most this many world frames are run for one drawn
    // frame: down to 12 drawn frames a second the world keeps its speed.
    static constexpr int kMostWorldFramesInARow = 5;
    // Further behind than this (the machine stalled, the program was stopped or the window
    // was away) the clock starts afresh instead of running the missed frames.
    static constexpr std::int64_t kLongestCatchUp = kNanosecondsPerSecond / 4;

    explicit TFramePacer(int mostWorldFramesInARow = kMostWorldFramesInARow);

    // The plan for the drawn frame that starts at `now`, on a display that refreshes every
    // `refreshPeriod` nanoseconds (0 or less: no blank to aim at).
    TFramePlan Plan(std::int64_t now, std::int64_t refreshPeriod);
    // Forgets the time line: the next plan starts a new one at its `now`.
    void Restart() { started_ = false; }

  private:
    // The time of world frame `index` of the current time line.
    std::int64_t FrameTime(std::int64_t index) const;

    int mostInARow_;
    bool started_ = false;
    std::int64_t start_ = 0;
    // The first world frame of the time line not run yet.
    std::int64_t next_ = 0;
};
