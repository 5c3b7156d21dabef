// The game's own clock: which blank the next drawn frame goes on and how many world frames
// it carries.
#include "app/FramePacer.h"

#include <algorithm>

TFramePacer::TFramePacer(int mostWorldFramesInARow) : mostInARow_(std::max(1, mostWorldFramesInARow)) {}

std::int64_t TFramePacer::FrameTime(std::int64_t index) const
{
    // From the start each time rather than adding up a rounded period: no drift over hours.
    return start_ + index * kNanosecondsPerSecond / kWorldFramesPerSecond;
}

TFramePlan TFramePacer::Plan(std::int64_t now, std::int64_t refreshPeriod)
{
    if (!started_ || now - FrameTime(next_) > kLongestCatchUp) {
        // A new time line starts on the coming blank, so its first frame is not late for it.
        started_ = true;
        start_ = refreshPeriod > 0 ? (now / refreshPeriod + 1) * refreshPeriod : now;
        next_ = 0;
    }
    const std::int64_t due = FrameTime(next_);
    TFramePlan plan;
    std::int64_t runUpTo = 0; // the world frames before this time are shown by this frame
    if (refreshPeriod <= 0) {
        plan.WakeAt = due;
        runUpTo = std::max(due, now) + 1;
    } else {
        // Each world frame is shown on the blank nearest its time. The next frame's blank may
        // already be behind us: then the frame goes on the first blank still to come.
        const std::int64_t half = refreshPeriod / 2;
        std::int64_t blank = (due + half) / refreshPeriod * refreshPeriod;
        if (blank <= now)
            blank = (now / refreshPeriod + 1) * refreshPeriod;
        // Wake half a period early: the present's wait for the blank ends on this one.
        plan.WakeAt = blank - half;
        runUpTo = blank + (refreshPeriod - half);
    }
    std::int64_t frames = 1;
    while (frames < mostInARow_ && FrameTime(next_ + frames) < runUpTo)
        ++frames;
    plan.WorldFrames = int(frames);
    next_ += frames;
    return plan;
}
