// The figure's body: proportions, joints solved from a pose, and the solids that dress it.
#pragma once

#include "outfit.h"
#include "pose.h"
#include "primitives.h"

#include <array>
#include <vector>

namespace chargen {

// Sizes in world pixels for a figure about 62 high before the view foreshortens it.
struct Proportions {
    double AnkleHeight = 2.6;
    double Thigh = 14.0;
    double Shin = 13.6;
    double HipHalfWidth = 3.3;
    double ShoulderHalfWidth = 7.4;
    double ShoulderHeight = 16.6; // above the hip joints, along the spine
    double UpperArm = 9.6;
    double Forearm = 8.4;
    double HeadHeight = 25.2; // head centre above the hip joints
    Vec3 HeadRadii{5.4, 6.0, 5.6};
};

Proportions ProportionsFor(const Outfit& outfit);

// A posed, dressed figure standing on the ground at the world origin.
struct Figure {
    Basis Body;  // turned to the pose's facing
    Basis Upper; // the upper body, leaning forward
    Vec3 HeadCentre;
    Vec3 HeadRadii;
    double WaistHeight = 0; // world height of the belt's middle
    double HemHeight = 0;   // where a tunic ends over the trousers
    double BootTop = 0;     // along the shin, where shoes give way to legwear (0..1 from knee)
    // Points on the face; the rasteriser marks the one pixel each lands on, if it shows.
    std::array<Vec3, 2> Eyes;
    std::vector<Primitive> Solids;
};

Figure BuildFigure(const Outfit& outfit, const Pose& pose);

} // namespace chargen
