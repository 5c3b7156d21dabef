// The soak's scripted user: a seeded random sequence of what a player does with the mouse
// and keys, one frame at a time, in the client area's pixels.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// What the user does in one frame.
struct SoakFrameInput {
    POINT Cursor{};                // in client pixels; may lie outside the client area
    std::vector<int> Keys;         // held during the frame: buttons, Ctrl, arrows
    bool LoseSurfaces = false;     // the display's surfaces are lost before the frame
    bool ToggleFullScreen = false; // Alt+Enter goes down after the frame
    // Every free actor slot takes an ice ball before the frame, so that the character's
    // throw meets a full table. (Its own throws, one a frame with lives of 40 to 79 frames,
    // never keep more than 79 balls in the air.)
    bool CrowdActorSlots = false;
};

class SoakScript {
  public:
    explicit SoakScript(std::uint32_t seed);

    // The next frame's input. `character` is where the character's feet show, in client
    // pixels: clicks are often aimed close by (arrivals within one step), throws far enough
    // away to leave the hand, and edge scrolling turns back toward it once it is off screen.
    SoakFrameInput Next(POINT character);

    // The activity of the last frame, for failure messages.
    std::string Activity() const;

  private:
    enum class TActivity { Wander, Edge, Click, Throw, Arrows };

    void Begin(POINT character);
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    POINT AnywhereOnScreen() { return {Between(1, 798), Between(1, 598)}; }
    POINT EdgePoint(POINT character);
    POINT FarFrom(POINT character);

    std::mt19937 rng_;
    int frame_ = 0;
    int nextLoss_ = 0;
    int nextToggle_ = 0;

    TActivity activity_ = TActivity::Wander;
    int framesLeft_ = 0;
    int frameInActivity_ = 0;
    POINT cursor_{400, 300};
    bool ctrl_ = false;
    bool crowded_ = false;
    std::vector<int> arrows_;
};
