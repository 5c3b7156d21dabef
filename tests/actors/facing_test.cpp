// The character's facing codes: from a displacement's signs to walk group, standing pose and
// the image shown.
#include "actors/OvPerson.h"

#include <gtest/gtest.h>

namespace {

// Only the signs of Displacement matter to the expected code. PoseBase is the first image of the
// walk group, and Pose is the image shown once the character stands again.
struct FacingCase {
    POINT Displacement;
    std::uint8_t Facing;
    std::int32_t PoseBase;
    std::int32_t Pose;
};

// The rows cover all eight sign combinations other than (0, 0). Diagonals have codes of their own
// but borrow the images of a straight direction: up-left uses the up group at 16, down-left the
// left group at 4, up-right the right group at 12, and down-right the down group at 8.
const FacingCase kFacingCases[] = {
    {{-5, 0}, 0, 4, 0},   {{0, 2}, 1, 8, 2},  {{0, -7}, 2, 16, 3}, {{1, 0}, 3, 12, 1},
    {{-8, -3}, 4, 16, 3}, {{-1, 1}, 5, 4, 0}, {{8, -3}, 6, 12, 1}, {{3, 9}, 7, 8, 2},
};

TEST(FacingTest, SignsGiveCodeWalkGroupAndPose)
{
    for (const FacingCase& c : kFacingCases) {
        SCOPED_TRACE(testing::Message() << c.Displacement.x << ", " << c.Displacement.y);
        TPerson person(0, 3, 0, 0);
        person.SetFacing(c.Displacement);
        EXPECT_EQ(person.Facing, c.Facing);
        EXPECT_EQ(person.PoseBase(), c.PoseBase);
        EXPECT_EQ(person.Pose, c.Pose);
        // Walking shows the group's frame, standing afterwards the pose it left behind.
        person.Frame = 2;
        EXPECT_EQ(person.ShownIndex(), c.PoseBase + 2);
        // A zero displacement clears the facing and the group but must keep Pose. After (3, 9) the
        // walk showed image 8 + 2 = 10, and standing shows image 2.
        person.SetFacing({0, 0});
        EXPECT_EQ(person.Facing, FacingStanding);
        EXPECT_EQ(person.PoseBase(), 0);
        EXPECT_EQ(person.Pose, c.Pose);
        EXPECT_EQ(person.ShownIndex(), c.Pose);
    }
}

TEST(FacingTest, ANewCharacterStandsFacingLeft)
{
    const TPerson person(4, 3, 1500, 1400);
    EXPECT_EQ(person.X, 1500);
    EXPECT_EQ(person.Y, 1400);
    EXPECT_EQ(person.Kind, kMirageArchiveImage);
    EXPECT_EQ(person.Image, 3);
    EXPECT_EQ(person.Life, 0);
    EXPECT_EQ(person.Facing, FacingStanding);
    EXPECT_EQ(person.Pose, 0);
    EXPECT_EQ(person.Frame, 0);
    EXPECT_EQ(person.FrameTicks, 0);
    EXPECT_FALSE(person.Walking);
    EXPECT_EQ(person.Target.x, 0);
    EXPECT_EQ(person.Target.y, 0);
    EXPECT_EQ(person.ShownIndex(), 0);
}

} // namespace
