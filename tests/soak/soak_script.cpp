// The soak's scripted user.
#include "soak/soak_script.h"

#include "platform/win/keys.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The screen the frame cycle scrolls at: its outermost pixels and anything beyond.
constexpr int kRight = 799;
constexpr int kBottom = 599;

// Surface losses and full-screen toggles come about this often, give or take a fifth.
constexpr int kLossEvery = 300;
constexpr int kToggleEvery = 500;

// A thrown ice ball lives 40 to 79 frames and one leaves the hand per frame: a hold of 90
// frames or more reaches the most balls that throwing alone keeps in the air.
constexpr int kShortestThrow = 90;

} // namespace

SoakScript::SoakScript(std::uint32_t seed) : rng_(seed)
{
    nextLoss_ = Between(kLossEvery * 4 / 5, kLossEvery * 6 / 5);
    nextToggle_ = Between(kToggleEvery * 4 / 5, kToggleEvery * 6 / 5);
}

std::string SoakScript::Activity() const
{
    switch (activity_) {
    case TActivity::Wander:
        return "wandering";
    case TActivity::Edge:
        return "scrolling at an edge";
    case TActivity::Click:
        return ctrl_ ? "click-walking with Ctrl" : "click-walking";
    case TActivity::Throw:
        return crowded_ ? "throwing into a full actor table" : "throwing";
    case TActivity::Arrows:
        return ctrl_ ? "arrows with Ctrl" : "arrows";
    }
    return "?";
}

POINT SoakScript::EdgePoint(POINT character)
{
    // The eight edges and corners, on the outermost pixel or a little beyond it (the cursor
    // is not clamped in a window).
    int sx = Between(-1, 1);
    int sy = Between(-1, 1);
    const bool offScreen = character.x < 0 || character.x > kRight || character.y < 0 || character.y > kBottom;
    if (offScreen) {
        // Lost the character: scroll back toward it.
        sx = character.x < 0 ? -1 : character.x > kRight ? 1 : 0;
        sy = character.y < 0 ? -1 : character.y > kBottom ? 1 : 0;
    } else if (sx == 0 && sy == 0) {
        sx = Chance(0.5) ? -1 : 1;
    }
    const int beyond = Chance(0.5) ? 0 : Between(1, 6);
    const int x = sx < 0 ? -beyond : sx > 0 ? kRight + beyond : Between(1, kRight - 1);
    const int y = sy < 0 ? -beyond : sy > 0 ? kBottom + beyond : Between(1, kBottom - 1);
    return {x, y};
}

POINT SoakScript::FarFrom(POINT character)
{
    // The aim point lies 64 pixels left of and 24 below the cursor, so the cursor is kept well
    // clear of the character and the throw always leaves the hand.
    for (;;) {
        const POINT p = AnywhereOnScreen();
        if (std::abs(p.x - 64 - character.x) > 120 || std::abs(p.y + 24 - character.y) > 60)
            return p;
    }
}

void SoakScript::Begin(POINT character)
{
    frameInActivity_ = 0;
    ctrl_ = Chance(0.5);
    crowded_ = false;
    arrows_.clear();
    const int pick = Between(0, 9);
    if (pick < 2) {
        activity_ = TActivity::Wander;
        framesLeft_ = Between(5, 30);
    } else if (pick < 4) {
        activity_ = TActivity::Edge;
        framesLeft_ = Between(5, 40);
        cursor_ = EdgePoint(character);
    } else if (pick < 7) {
        activity_ = TActivity::Click;
        framesLeft_ = Between(10, 120);
        // Half the clicks land within one step of the feet, where the walk ends at once.
        if (Chance(0.5))
            cursor_ = {character.x + Between(-12, 12), character.y + Between(-4, 4)};
        else
            cursor_ = AnywhereOnScreen();
    } else if (pick < 8) {
        activity_ = TActivity::Throw;
        framesLeft_ = Between(kShortestThrow, 220);
        cursor_ = FarFrom(character);
        crowded_ = Chance(0.5);
    } else {
        activity_ = TActivity::Arrows;
        framesLeft_ = Between(5, 60);
        // Any non-empty set, opposite arrows together included.
        const int arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
        while (arrows_.empty()) {
            for (int key : arrows)
                if (Chance(0.4))
                    arrows_.push_back(key);
        }
    }
}

SoakFrameInput SoakScript::Next(POINT character)
{
    ++frame_;
    if (framesLeft_ <= 0)
        Begin(character);
    --framesLeft_;
    ++frameInActivity_;

    SoakFrameInput in;
    switch (activity_) {
    case TActivity::Wander:
        if (frameInActivity_ % 4 == 1)
            cursor_ = AnywhereOnScreen();
        break;
    case TActivity::Edge:
        break;
    case TActivity::Click:
        // The button is held for a frame or two, then the walk goes on by itself while the
        // cursor moves about; now and then a second click re-aims it.
        if (frameInActivity_ <= 2 || Chance(0.02))
            in.Keys.push_back(VK_LBUTTON);
        else if (frameInActivity_ % 8 == 0)
            cursor_ = AnywhereOnScreen();
        break;
    case TActivity::Throw:
        in.Keys.push_back(VK_RBUTTON);
        in.CrowdActorSlots = crowded_;
        if (frameInActivity_ % 10 == 0)
            cursor_ = FarFrom(character);
        break;
    case TActivity::Arrows:
        in.Keys = arrows_;
        break;
    }
    if (ctrl_)
        in.Keys.push_back(VK_CONTROL);
    in.Cursor = cursor_;

    if (frame_ >= nextLoss_) {
        in.LoseSurfaces = true;
        nextLoss_ = frame_ + Between(kLossEvery * 4 / 5, kLossEvery * 6 / 5);
    }
    if (frame_ >= nextToggle_) {
        in.ToggleFullScreen = true;
        nextToggle_ = frame_ + Between(kToggleEvery * 4 / 5, kToggleEvery * 6 / 5);
    }
    return in;
}
