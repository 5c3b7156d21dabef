// The stance and walk cycle as foot placements and arm swings; the body model solves the joints.
#include "pose.h"

#include <stdexcept>
#include <utility>

namespace chargen {

double FacingOf(Heading heading)
{
    switch (heading) {
    case Heading::Left:
        return -74; // between left and down-left, nearer left
    case Heading::Right:
        return 104; // between right and up-right, nearer right
    case Heading::Toward:
        return 16; // between down and down-right
    case Heading::Away:
        return 196; // between up and up-left
    }
    return 0;
}

Pose StandingPose(Heading heading)
{
    Pose pose;
    pose.Facing = FacingOf(heading);
    pose.HipDrop = 0.4;
    pose.Arms = {ArmSwing{2, 12}, ArmSwing{2, 12}};
    return pose;
}

namespace {

// One step, right foot leading: contact (legs spread, hips low) and passing (the rear leg
// swings past the planted one, hips high). The other step is the same with the feet and
// arms swapped.
constexpr double kStride = 10.5;

Pose Contact()
{
    Pose pose;
    pose.HipDrop = 2.2;
    pose.Lean = 4;
    pose.Feet[1] = {kStride, 0.4, 14};   // right heel strikes, toe up
    pose.Feet[0] = {-kStride, 1.2, -28}; // left pushes off from the toe
    pose.Arms[0] = {30, 28};             // the arm opposite the leading leg swings forward
    pose.Arms[1] = {-26, 10};
    return pose;
}

Pose Passing()
{
    Pose pose;
    pose.HipDrop = 0;
    pose.Lean = 3;
    pose.Feet[1] = {-1.5, 0, 0};    // right is planted under the body
    pose.Feet[0] = {2.5, 5.0, -12}; // left passes, knee bent, foot lifted
    pose.Arms[0] = {4, 18};
    pose.Arms[1] = {-4, 14};
    return pose;
}

Pose Mirrored(Pose pose)
{
    std::swap(pose.Feet[0], pose.Feet[1]);
    std::swap(pose.Arms[0], pose.Arms[1]);
    return pose;
}

} // namespace

Pose WalkPose(Heading heading, int frame)
{
    Pose pose;
    switch (frame) {
    case 0:
        pose = Contact();
        break;
    case 1:
        pose = Passing();
        break;
    case 2:
        pose = Mirrored(Contact());
        break;
    case 3:
        pose = Mirrored(Passing());
        break;
    default:
        throw std::out_of_range("walk frame");
    }
    pose.Facing = FacingOf(heading);
    return pose;
}

Heading HeadingOfIndex(int index)
{
    if (index < 0 || index >= kPosesPerSet)
        throw std::out_of_range("pose index");
    if (index < 4)
        return static_cast<Heading>(index);
    constexpr Heading kWalkGroups[] = {Heading::Left, Heading::Toward, Heading::Right, Heading::Away};
    return kWalkGroups[(index - 4) / kWalkFrames];
}

Pose PoseForIndex(int index)
{
    const Heading heading = HeadingOfIndex(index);
    return index < 4 ? StandingPose(heading) : WalkPose(heading, (index - 4) % kWalkFrames);
}

} // namespace chargen
