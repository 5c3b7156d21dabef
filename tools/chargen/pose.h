// Poses of the figure: the four headings, the standing stance and the four-frame walk cycle.
#pragma once

#include <array>

namespace chargen {

// The four direction groups of an image set, in the order of its standing poses.
enum class Heading { Left, Right, Toward, Away };

// Where one foot is, relative to its hip's ground point: along the figure's forward axis,
// above the ground, and how far its toe is tipped up (negative: heel raised).
struct FootPlacement {
    double Forward = 0;
    double Lift = 0;
    double Pitch = 0; // degrees
};

// One arm: swing forward from hanging straight down, and the bend at the elbow.
struct ArmSwing {
    double Swing = 0; // degrees
    double Elbow = 0; // degrees
};

struct Pose {
    double Facing = 0;                   // degrees about the vertical; 0 faces the viewer, 90 screen right
    double HipDrop = 0;                  // how far the hips sit below their standing height
    double Lean = 0;                     // forward tilt of the upper body, degrees
    std::array<FootPlacement, 2> Feet{}; // left, right
    std::array<ArmSwing, 2> Arms{};      // left, right
};

inline constexpr int kWalkFrames = 4;
inline constexpr int kPosesPerSet = 20;

// The figure's direction for each heading: each group covers two of the eight screen
// directions, so the figure turns halfway between them, which keeps the three-quarter view.
double FacingOf(Heading heading);

Pose StandingPose(Heading heading);
Pose WalkPose(Heading heading, int frame);

// Image set order: 0..3 standing (left, right, toward, away); 4..7 walking left, 8..11
// toward the viewer, 12..15 right, 16..19 away.
Pose PoseForIndex(int index);
Heading HeadingOfIndex(int index);

} // namespace chargen
