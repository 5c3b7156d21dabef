// Facing codes of the walking character: from the signs of a displacement to its walk group and standing pose.
#pragma once

#include <cstdint>

// Codes 0..7 are the eight screen directions (y grows downward), 8 is standing.
enum TFacing : std::uint8_t {
    FacingLeft = 0,
    FacingDown = 1,
    FacingUp = 2,
    FacingRight = 3,
    FacingUpLeft = 4,
    FacingDownLeft = 5,
    FacingUpRight = 6,
    FacingDownRight = 7,
    FacingStanding = 8,
};

// Within an image set: standing poses at 0..3, then four walk frames each for the groups
// left, down, right and up.
inline constexpr std::int32_t kPoseLeft = 0;
inline constexpr std::int32_t kPoseRight = 1;
inline constexpr std::int32_t kPoseDown = 2;
inline constexpr std::int32_t kPoseUp = 3;
inline constexpr std::int32_t kWalkFrameCount = 4;

constexpr TFacing FacingOf(std::int32_t dx, std::int32_t dy)
{
    if (dx > 0)
        return dy > 0 ? FacingDownRight : dy < 0 ? FacingUpRight : FacingRight;
    if (dx < 0)
        return dy > 0 ? FacingDownLeft : dy < 0 ? FacingUpLeft : FacingLeft;
    return dy > 0 ? FacingDown : dy < 0 ? FacingUp : FacingStanding;
}

// The standing pose a direction leaves behind; diagonals take the pose of their wider
// screen side. Standing keeps whatever pose there was, so it has none of its own (-1).
constexpr std::int32_t StandingPoseOf(std::uint8_t facing)
{
    switch (facing) {
    case FacingLeft:
    case FacingDownLeft:
        return kPoseLeft;
    case FacingDown:
    case FacingDownRight:
        return kPoseDown;
    case FacingUp:
    case FacingUpLeft:
        return kPoseUp;
    case FacingRight:
    case FacingUpRight:
        return kPoseRight;
    default:
        return -1;
    }
}

// The first walk frame of a direction's group; 0 for standing (and any unknown code).
constexpr std::int32_t WalkGroupOf(std::uint8_t facing)
{
    // Each walk group shares its directions with one standing pose.
    switch (StandingPoseOf(facing)) {
    case kPoseLeft:
        return 4;
    case kPoseDown:
        return 8;
    case kPoseRight:
        return 12;
    case kPoseUp:
        return 16;
    default:
        return 0;
    }
}
