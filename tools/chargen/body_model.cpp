// Joints from foot placements (two-bone legs) and arm swings, then capsules and ellipsoids.
#include "body_model.h"

#include <algorithm>
#include <cmath>

namespace chargen {

// Turns an outfit and a pose into a Figure made of solids. ProportionsFor scales the default body,
// leaving the head radii alone; BuildFigure then derives two bases and the hip point, and hangs
// head, trunk, clothes, arms and legs from the hips. Legs are solved backwards: the foot is placed
// first, then the knee is fitted between hip and ankle. The headwear reads Upper, HeadCentre and
// HeadRadii, so these must be set before AddHeadwear runs.
Proportions ProportionsFor(const Outfit& outfit)
{
    Proportions p;
    const double h = outfit.Height, w = outfit.Build;
    p.AnkleHeight *= h;
    p.Thigh *= h;
    p.Shin *= h;
    p.HipHalfWidth *= w;
    p.ShoulderHalfWidth *= w;
    p.ShoulderHeight *= h;
    p.UpperArm *= h;
    p.Forearm *= h;
    p.HeadHeight *= h;
    return p;
}

namespace {

constexpr double kFootRadius = 1.7;
constexpr double kHeelBack = 1.3;
constexpr double kToeFront = 4.2;

// Expects v at unit length, since the projection onto it relies on that, and not parallel to
// toward, which would leave no plane to turn in. Straight down turned 30 degrees toward forward
// gives 0.87 down and 0.5 forward; negative degrees turn away.
Vec3 RotateToward(Vec3 v, Vec3 toward, double degrees)
{
    // Turn v in the plane it shares with `toward`.
    const Vec3 q = Normalised(toward - v * Dot(toward, v));
    return v * std::cos(degrees * kDegrees) + q * std::sin(degrees * kDegrees);
}

// The knee of a leg from hip to ankle, bent toward `forward`.
Vec3 SolveKnee(Vec3 hip, Vec3 ankle, double thigh, double shin, Vec3 forward)
{
    const Vec3 span = ankle - hip;
    // The upper bound keeps the triangle solvable when the ankle is out of reach and leaves a
    // trace of bend; the lower one avoids dividing by zero below.
    const double d = std::clamp(Length(span), 1e-6, (thigh + shin) * 0.9995);
    const Vec3 u = Normalised(span);
    const Vec3 w = Normalised(forward - u * Dot(forward, u));
    // Law of cosines for the angle at the hip. With thigh 14, shin 13.6 and d 27.186, cosA is
    // about 0.985, which puts the knee about 13.8 along the leg line and 2.4 out toward forward.
    const double cosA = std::clamp((thigh * thigh + d * d - shin * shin) / (2 * thigh * d), -1.0, 1.0);
    return hip + u * (thigh * cosA) + w * (thigh * std::sqrt(1 - cosA * cosA));
}

struct FootPoints {
    Vec3 Ankle, Heel, Toe;
};

// A foot tipped by its pitch about the ankle, raised so that its lowest point rests on
// the ground (plus any lift).
FootPoints PlaceFoot(const Basis& body, Vec3 ground, const FootPlacement& foot, double ankleHeight)
{
    // The rotated points hold forward in X and up in Y, relative to the ankle. Positive pitch
    // lifts the toe, negative pitch lifts the heel.
    const double p = foot.Pitch * kDegrees;
    auto rotated = [&](double f, double u) {
        return Vec3{f * std::cos(p) - u * std::sin(p), f * std::sin(p) + u * std::cos(p), 0};
    };
    const double drop = ankleHeight - kFootRadius;
    const Vec3 heel = rotated(-kHeelBack, -drop), toe = rotated(kToeFront, -drop);
    // The lower end of the foot capsule must sit one radius above the ground. With ankle height
    // 2.6 and pitch -30, toe.Y is about -2.88, so the ankle rises to about 4.58; a flat foot gives
    // back 2.6.
    const double height = std::max(ankleHeight, kFootRadius - std::min(heel.Y, toe.Y)) + foot.Lift;
    const Vec3 ankle = body.Place(ground, 0, height, foot.Forward);
    return {ankle, ankle + body.Forward * heel.X + body.Up * heel.Y, ankle + body.Forward * toe.X + body.Up * toe.Y};
}

void AddLegs(Figure& f, const Proportions& p, const Pose& pose, Vec3 hips, double legRadius)
{
    for (int i = 0; i < 2; ++i) {
        const int side = i == 0 ? -1 : 1;
        const Vec3 hip = hips + f.Body.Right * (side * p.HipHalfWidth);
        // Ground point straight below the hip; the step forward or back comes from the placement's
        // Forward inside PlaceFoot.
        const Vec3 ground{hip.X, 0, hip.Z};
        const FootPoints foot = PlaceFoot(f.Body, ground, pose.Feet[i], p.AnkleHeight);
        const Vec3 knee = SolveKnee(hip, foot.Ankle, p.Thigh, p.Shin, f.Body.Forward);
        f.Solids.push_back(Capsule(Part::Thigh, side, hip, knee, legRadius));
        f.Solids.push_back(Capsule(Part::Shin, side, knee, foot.Ankle, legRadius * 0.84));
        f.Solids.push_back(Capsule(Part::Foot, side, foot.Heel, foot.Toe, kFootRadius));
    }
}

void AddArms(Figure& f, const Proportions& p, const Pose& pose, Vec3 hips, double build)
{
    for (int i = 0; i < 2; ++i) {
        const int side = i == 0 ? -1 : 1;
        const ArmSwing& arm = pose.Arms[i];
        const Vec3 shoulder = f.Upper.Place(hips, side * p.ShoulderHalfWidth, p.ShoulderHeight, 0);
        // Hanging down, swung forward, and held a little out from the body so the arm
        // keeps clear of the chest.
        Vec3 upper = RotateToward(-f.Upper.Up, f.Upper.Forward, arm.Swing);
        // Tilts the arm outward by about 9 degrees. Normalising again preserves the arm's length
        // and gives RotateToward the unit vector it needs for the forearm.
        upper = Normalised(upper + f.Body.Right * (side * 0.16));
        const Vec3 elbow = shoulder + upper * p.UpperArm;
        // Starts from the upper arm's direction, so the elbow angle adds to the swing instead of
        // being measured from the vertical.
        const Vec3 fore = RotateToward(upper, f.Upper.Forward, arm.Elbow);
        const Vec3 wrist = elbow + fore * p.Forearm;
        f.Solids.push_back(Capsule(Part::UpperArm, side, shoulder, elbow, 2.1 * build));
        f.Solids.push_back(Capsule(Part::Forearm, side, elbow, wrist, 1.8 * build));
        Primitive hand = Capsule(Part::Hand, side, wrist, wrist + fore * 1.2, 1.9);
        f.Solids.push_back(hand);
    }
}

void AddHeadwear(Figure& f, const Outfit& outfit)
{
    const Basis& b = f.Upper;
    const Vec3 head = f.HeadCentre;
    const Vec3 r = f.HeadRadii;
    // Adds an ellipsoid cut by a plane through clipPoint; moving that point up or down shifts the
    // edge of the hair or hat. With the brow normal, a point 0.6 above the head centre puts the
    // edge 4.8 above it at the front (5.6 ahead) and 3.6 below it at the back.
    auto shell = [&](Part piece, Vec3 centre, Vec3 radii, Vec3 clipNormal, Vec3 clipPoint) {
        Primitive p = Ellipsoid(piece, centre, b, radii);
        p.ClipNormal = clipNormal;
        p.ClipPoint = clipPoint;
        f.Solids.push_back(p);
    };
    // The plane above the brow, tipped back so that hair covers the back of the head
    // lower than the front.
    const Vec3 brow = Normalised(b.Up * 1.0 - b.Forward * 0.75);
    // Wider and deeper than the head but shorter, so it relies on a raised centre to cover the
    // crown: 1.0 + 0.92 * 6.0 = 6.52 against the head's 6.0.
    const Vec3 hairVolume{r.X + 0.5, r.Y * 0.92, r.Z + 0.35};

    switch (outfit.Style) {
    case HairStyle::Short:
        shell(Part::Hair, b.Place(head, 0, 1.0, -0.5), hairVolume, brow, b.Place(head, 0, 0.6, 0));
        break;
    case HairStyle::Long:
        shell(Part::Hair, b.Place(head, 0, 1.0, -0.5), hairVolume, brow, b.Place(head, 0, 0.2, 0));
        f.Solids.push_back(Ellipsoid(Part::Hair, b.Place(head, 0, -4.2, -2.6), b, {r.X + 0.6, r.Y + 1.6, 3.4}));
        break;
    case HairStyle::Ponytail:
        shell(Part::Hair, b.Place(head, 0, 1.0, -0.5), hairVolume, brow, b.Place(head, 0, 0.6, 0));
        f.Solids.push_back(
            Capsule(Part::Hair, 0, b.Place(head, 0, 1.5, -r.Z - 0.3), b.Place(head, 0, -6.5, -r.Z - 2.2), 1.9));
        break;
    case HairStyle::Cap:
        shell(Part::Hair, b.Place(head, 0, 0.5, -0.5), hairVolume, brow, b.Place(head, 0, -0.4, 0));
        shell(Part::Hat, b.Place(head, 0, 2.2, -0.2), {r.X + 0.7, r.Y * 0.7, r.Z + 0.6}, b.Up,
              b.Place(head, 0, 2.0, 0));
        // The brim is a flat, unclipped disc, set 0.8 forward so that it juts out further over the
        // face than behind.
        f.Solids.push_back(Ellipsoid(Part::Hat, b.Place(head, 0, 2.2, 0.8), b, {r.X + 2.8, 0.8, r.Z + 2.8}));
        break;
    case HairStyle::Helmet:
        shell(Part::Hat, b.Place(head, 0, 0.9, -0.3), {r.X + 0.8, r.Y * 0.95, r.Z + 0.7},
              Normalised(b.Up * 1.0 - b.Forward * 0.35), b.Place(head, 0, 0.8, 0));
        break;
    case HairStyle::Bald:
        break;
    }
}

} // namespace

Figure BuildFigure(const Outfit& outfit, const Pose& pose)
{
    const Proportions p = ProportionsFor(outfit);
    const double w = outfit.Build;
    Figure f;
    const double facing = pose.Facing * kDegrees;
    // Facing 0 looks along +Z and 90 along +X.
    f.Body.Forward = {std::sin(facing), 0, std::cos(facing)};
    f.Body.Up = {0, 1, 0};
    f.Body.Right = Cross(f.Body.Forward, f.Body.Up);
    const double lean = pose.Lean * kDegrees;
    f.Upper.Right = f.Body.Right;
    // Up and Forward turn by the same angle about Right, so the basis stays orthonormal.
    f.Upper.Up = f.Body.Up * std::cos(lean) + f.Body.Forward * std::sin(lean);
    f.Upper.Forward = f.Body.Forward * std::cos(lean) - f.Body.Up * std::sin(lean);

    // Just short of full leg length, so a standing figure's knees stay slightly bent; HipDrop
    // lowers the hips and bends them more. Default sizes without a drop give 2.6 + 27.186 =
    // 29.786.
    const double hipHeight = p.AnkleHeight + (p.Thigh + p.Shin) * 0.985 - pose.HipDrop;
    const Vec3 hips{0, hipHeight, 0};
    f.HeadCentre = f.Upper.Place(hips, 0, p.HeadHeight, 0.4);
    f.HeadRadii = p.HeadRadii;
    f.WaistHeight = hipHeight + 3.6 * outfit.Height;
    f.HemHeight = hipHeight - 1.6;
    f.BootTop = 0.62;

    f.Solids.push_back(Ellipsoid(Part::Head, f.HeadCentre, f.Upper, f.HeadRadii));
    f.Solids.push_back(
        Ellipsoid(Part::Nose, f.Upper.Place(f.HeadCentre, 0, -1.2, f.HeadRadii.Z - 0.2), f.Upper, {0.9, 1.1, 0.9}));
    for (int i = 0; i < 2; ++i) {
        constexpr double u = 0.42, v = 0.02;
        // Makes (u, v, w) a unit vector, so scaling it by the head radii lands exactly on the
        // head's surface. This w is about 0.907 and hides the build factor of the same name inside
        // the loop.
        const double w = std::sqrt(1 - u * u - v * v);
        f.Eyes[i] =
            f.Upper.Place(f.HeadCentre, (i == 0 ? -u : u) * f.HeadRadii.X, v * f.HeadRadii.Y, w * f.HeadRadii.Z);
    }
    AddHeadwear(f, outfit);
    f.Solids.push_back(Capsule(Part::Neck, 0, f.Upper.Place(hips, 0, p.ShoulderHeight - 1, 0),
                               f.Upper.Place(hips, 0, p.HeadHeight - 4, 0.3), 2.2));
    f.Solids.push_back(Ellipsoid(Part::Chest, f.Upper.Place(hips, 0, 10.6, 0), f.Upper, {6.6 * w, 8.2, 4.2 * w}));
    f.Solids.push_back(Ellipsoid(Part::Hips, f.Upper.Place(hips, 0, 2.0, -0.2), f.Upper, {5.9 * w, 5.0, 3.5 * w}));
    // Skirts use the Body basis, so they hang upright while the torso leans. The robe needs two
    // overlapping ellipsoids to reach 28.5 below the hips; the dress ends at 14.5.
    switch (outfit.Clothes) {
    case Garment::Tunic:
        break;
    case Garment::Dress:
        f.Solids.push_back(Ellipsoid(Part::Skirt, f.Body.Place(hips, 0, -6.5, -0.3), f.Body, {8.2 * w, 8.0, 6.6 * w}));
        break;
    case Garment::Robe:
        f.Solids.push_back(Ellipsoid(Part::Skirt, f.Body.Place(hips, 0, -5.0, 0), f.Body, {7.4 * w, 10.0, 5.8 * w}));
        f.Solids.push_back(
            Ellipsoid(Part::Skirt, f.Body.Place(hips, 0, -17.0, -0.2), f.Body, {8.6 * w, 11.5, 6.8 * w}));
        break;
    }
    AddArms(f, p, pose, hips, w);
    AddLegs(f, p, pose, hips, 2.9 * w);
    return f;
}

} // namespace chargen
