// TPerson: the walking character's input, movement against the map, walk animation, throws and drawing.
#include "actors/OvPerson.h"

#include "actors/Random.h"
#include "actors/Rounding.h"
#include "actors/StepToward.h"
#include "app/ShellGlobals.h"
#include "effects3d/UGxDx3D.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "world/OvMain.h"
#include "world/StartPoint.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Step limits of one frame, per axis: the 8 : 3 ratio of the isometric grid.
constexpr float kWalkLimitX = 4.0f;
constexpr float kWalkLimitY = 1.5f;
constexpr float kRunLimitX = 8.0f;
constexpr float kRunLimitY = 3.0f;
constexpr std::int32_t kKeyStepX = 8;
constexpr std::int32_t kKeyStepY = 3;
constexpr float kThrowLimitX = 8.0f;
constexpr float kThrowLimitY = 3.0f;

// A thrown ball starts left of the character's feet and flies toward a point a little left of
// and below the cursor, so that it seems to leave the hand and land under the arrow.
constexpr std::int32_t kThrowStartLeft = 30;
constexpr std::int32_t kThrowAimLeft = 64;
constexpr std::int32_t kThrowAimDown = 24;
constexpr std::int32_t kThrowLifeBase = 40;
constexpr std::int32_t kThrowLifeSpread = 40;

// The circling ball: radii in pixels and a 60-frame lap. 3.14 rather than pi leaves the lap
// a little short of a full circle, so the ball hops slightly where each lap begins.
constexpr std::int32_t kOrbitFrames = 60;
constexpr std::int32_t kOrbitDegreesPerFrame = 6;
constexpr float kOrbitPi = 3.14f;
constexpr float kOrbitRadiusX = 50.0f;
constexpr float kOrbitRadiusY = 25.0f;
constexpr std::int32_t kOrbitShiftLeft = 8;
constexpr std::int32_t kOrbitJitterX = 10;
constexpr std::int32_t kOrbitJitterY = 5;
// The ball pulses from 100 to 196 over 25 frames.
constexpr std::int32_t kPulseFrames = 25;
constexpr std::int32_t kPulseStep = 4;
constexpr std::int32_t kPulseBase = 100;

// Moves counted before the walk frame turns over: five moves per frame.
constexpr std::int32_t kTicksPerWalkFrame = 4;

bool KeyDown(int virtualKey)
{
    return (std::uint16_t(GetAsyncKeyState(virtualKey)) & 0xFF00) != 0;
}

// The world point under the cursor, moved by (dx, dy).
POINT CursorWorldPoint(std::int32_t dx, std::int32_t dy)
{
    return {ViewX - kViewAnchorX + CursorPos.x + dx, ViewY - kViewAnchorY + CursorPos.y + dy};
}

// Screen positions are formed in 64 bits; one that leaves the 32-bit range is not drawn.
bool FitsScreen(std::int64_t x, std::int64_t y)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return x >= lo && x <= hi && y >= lo && y <= hi;
}

void DrawImageAt(std::int64_t x, std::int64_t y, const TTileData* image)
{
    if (image && FitsScreen(x, y))
        MainSystem->DrawImage(std::int32_t(x), std::int32_t(y), image);
}

void DrawEffectAt(std::int64_t x, std::int64_t y, const TEffectTexture* effect)
{
    if (effect && Effects3D && FitsScreen(x, y))
        Effects3D->DrawEffect(std::int32_t(x), std::int32_t(y), *effect);
}

// Missing images count as 0 by 0 pixels.
std::int32_t MaxXOf(const TTileData* image)
{
    return image ? image->MaxX() : 0;
}

std::int32_t MaxYOf(const TTileData* image)
{
    return image ? image->MaxY() : 0;
}

const TTileData* ShadowImage()
{
    // Group 0, index 255: the 8-bit slot arithmetic wraps to slot 0.
    return MainSystem ? MainSystem->GetImage(0, 255) : nullptr;
}

} // namespace

TPerson::TPerson(std::int32_t slot, std::int32_t imageSet, std::int32_t x, std::int32_t y)
    : TMirage(slot, x, y, kMirageArchiveImage, imageSet, 0)
{
}

const TTileData* TPerson::SetImage(std::int32_t index) const
{
    return MainSystem ? MainSystem->GetImage(std::uint8_t(Image), std::uint8_t(index)) : nullptr;
}

std::int32_t TPerson::ShownIndex() const
{
    return Facing == FacingStanding ? Pose : PoseBase() + Frame;
}

void TPerson::SetFacing(POINT p)
{
    Facing = FacingOf(p.x, p.y);
    if (p.x != 0 || p.y != 0)
        Pose = StandingPoseOf(Facing);
}

bool TPerson::Update(bool isPlayer)
{
    if (!isPlayer)
        return true;
    // The throw holds everything else still: Walking and Target stay for the frame after.
    if (KeyDown(VK_RBUTTON)) {
        Throw();
        return true;
    }
    if (KeyDown(VK_LBUTTON)) {
        Walking = true;
        Target = CursorWorldPoint(0, 0);
    }
    if (Walking)
        WalkStep();
    else
        KeyboardStep();
    return true;
}

void TPerson::Throw()
{
    const POINT start{X - kThrowStartLeft, Y};
    const POINT aim = CursorWorldPoint(-kThrowAimLeft, kThrowAimDown);
    const std::int64_t dx = std::int64_t(aim.x) - start.x;
    const std::int64_t dy = std::int64_t(aim.y) - start.y;
    const float signX = dx >= 0 ? 1.0f : -1.0f;
    const float signY = dy >= 0 ? 1.0f : -1.0f;
    const std::int64_t ax = std::llabs(dx);
    const std::int64_t ay = std::llabs(dy);
    if (!(float(ax) > kThrowLimitX || float(ay) > kThrowLimitY))
        return;

    const TStep v = StepToward(ax, ay, kThrowLimitX, kThrowLimitY);
    const float vx = signX * v.X;
    const float vy = signY * v.Y;
    SetFacing({Nearest(vx), Nearest(vy)});
    SetFacing({0, 0});

    const std::int32_t r1 = RandomBelow(11);
    const std::int32_t r2 = RandomBelow(11);
    const std::int32_t r3 = RandomBelow(11);
    const std::int32_t r4 = RandomBelow(11);
    const std::int32_t r5 = RandomBelow(kThrowLifeSpread);
    if (!MainSystem)
        return;
    // No free actor slot: the ball is dropped.
    MainSystem->SpawnSprite(start.x, start.y, float(r1 - 5) * 0.1f + vx, float(r2 - 5) * 0.1f + vy,
                            float(r3 - 5) * 0.01f, float(r4 - 5) * 0.01f, kMirageEffect, kIceBallEffect,
                            r5 + kThrowLifeBase);
}

void TPerson::WalkStep()
{
    const bool running = KeyDown(VK_CONTROL);
    const float limitX = running ? kRunLimitX : kWalkLimitX;
    const float limitY = running ? kRunLimitY : kWalkLimitY;
    // The reference point sits half the standing image right of X, whatever the facing.
    const std::int64_t referenceX = std::int64_t(X) + MaxXOf(SetImage(Pose)) / 2;
    const std::int64_t dx = Target.x - referenceX;
    const std::int64_t dy = std::int64_t(Target.y) - Y;
    const float signX = dx >= 0 ? 1.0f : -1.0f;
    const float signY = dy >= 0 ? 1.0f : -1.0f;
    const std::int64_t ax = std::llabs(dx);
    const std::int64_t ay = std::llabs(dy);

    if (float(ax) > limitX || float(ay) > limitY) {
        const TStep s = StepToward(ax, ay, limitX, limitY);
        // Blocked on the diagonal, the character slides along whichever axis is free.
        if (!MoveBy(signX * s.X, signY * s.Y) && !MoveBy(signX * s.X, 0.0f) && !MoveBy(0.0f, signY * s.Y))
            Walking = false;
        return;
    }
    // Close enough: snap onto the target and stand. The snap is no walk step, but it must not
    // put the character where no step could take it (into a wall beside the target, say);
    // where the map refuses the target the character stands where it is.
    if ((ax != 0 || ay != 0) && CanStandAt(float(Target.x), float(Target.y)))
        SetPosition(Target.x, Target.y);
    MoveBy(0.0f, 0.0f);
    Walking = false;
}

void TPerson::KeyboardStep()
{
    std::int32_t kx = 0;
    if (KeyDown(VK_LEFT))
        kx = -1;
    if (KeyDown(VK_RIGHT))
        kx = 1;
    std::int32_t ky = 0;
    if (KeyDown(VK_UP))
        ky = -1;
    if (KeyDown(VK_DOWN))
        ky = 1;
    // Also with no key down: the zero move stands the character.
    MoveBy(float(kx * kKeyStepX), float(ky * kKeyStepY));
}

bool TPerson::CanStandAt(float x, float y) const
{
    if (!MainSystem || !MainSystem->Map)
        return false;
    return start_point::CanStandAt(*MainSystem->Map, x, y, start_point::FootprintOf(ShadowImage()));
}

bool TPerson::MoveBy(float dx, float dy)
{
    const float px = ExactX + dx;
    const float py = ExactY + dy;
    const bool ok = CanStandAt(px, py);
    if (ok) {
        ExactX = px;
        ExactY = py;
        X = Nearest(ExactX);
        Y = Nearest(ExactY);
    }

    if (dx != 0.0f || dy != 0.0f) {
        if (++FrameTicks > kTicksPerWalkFrame) {
            Frame = (Frame + 1) % kWalkFrameCount;
            FrameTicks = 0;
        }
    } else {
        Frame = 0;
        FrameTicks = 0;
    }
    SetFacing({Nearest(dx), Nearest(dy)});
    return ok;
}

void TPerson::Draw(std::int32_t offsetX, std::int32_t offsetY, bool)
{
    const std::int32_t angle = (FrameCount % kOrbitFrames) * kOrbitDegreesPerFrame;
    const float t = float(angle) * kOrbitPi / 180.0f;
    // The jitter is drawn every frame, ball or no ball, so the sequence never depends on it.
    const std::int32_t jitterX = RandomBelow(kOrbitJitterX);
    const std::int32_t jitterY = RandomBelow(kOrbitJitterY);
    const std::int32_t ox = jitterX + Nearest(std::cos(t) * kOrbitRadiusX) - kOrbitShiftLeft;
    const std::int32_t oy = jitterY + Nearest(std::sin(t) * kOrbitRadiusY);
    if (!MainSystem)
        return;

    TEffectTexture* ball = MainSystem->Effects[kIceBallEffect].get();
    if (ball)
        ball->Intensity = (FrameCount % kPulseFrames) * kPulseStep + kPulseBase;

    const std::int64_t x = std::int64_t(X) + offsetX;
    const std::int64_t y = std::int64_t(Y) + offsetY;
    const TTileData* shadow = ShadowImage();
    DrawImageAt(x, y - MaxYOf(shadow), shadow);

    const TTileData* body = SetImage(ShownIndex());
    const std::int32_t h = MaxYOf(body);
    const bool ballBehind = angle < 180;
    if (ballBehind)
        DrawEffectAt(x + ox, y - h - oy, ball);
    DrawImageAt(x, y - h, body);
    if (!ballBehind)
        DrawEffectAt(x + ox, y - h - oy, ball);
}
