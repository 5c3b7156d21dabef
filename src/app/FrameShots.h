// Screenshots of the presented frames, as PNG files in a folder: every K-th frame and the last.
#pragma once

#include "platform/ddraw/ddraw.h"

#include <cstdint>
#include <string>

class TFrameShots {
  public:
    TFrameShots() = default;
    // Shots go to `folder` (made when missing) every `every` frames; 0 takes the last only.
    TFrameShots(std::string folder, int every) : folder_(std::move(folder)), every_(every) {}

    bool Enabled() const { return !folder_.empty(); }
    // After frame `frame` was presented: a shot when it is one of every K-th.
    void FramePresented(IDirectDraw7* display, std::int32_t frame);
    // At the end: a shot of the last frame unless it has one already.
    void LastFrame(IDirectDraw7* display, std::int32_t frame);
    // False once a shot could not be written (the reason has been reported).
    bool Ok() const { return ok_; }

    // "frame-000120.png"
    static std::string FileName(std::int32_t frame);

  private:
    void Take(IDirectDraw7* display, std::int32_t frame);

    std::string folder_;
    int every_ = 0;
    std::int32_t lastTaken_ = -1;
    bool ok_ = true;
};
