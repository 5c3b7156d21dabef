// Ray casts one view ray per pixel centre, then shades in four tones and draws the rims.
#include "rasteriser.h"

#include "painter.h"

#include <array>
#include <cmath>
#include <limits>

namespace chargen {

namespace {

// Tone factors from the deepest shade to the highlight.
constexpr std::array<double, 4> kTones{0.52, 0.76, 1.0, 1.16};
// A neighbour this much nearer draws a dark line on the farther pixel, so a limb in
// front of the body keeps its own shape.
constexpr double kCreaseDepth = 2.6;

struct Sample {
    Material Paint = Material::None;
    Part Piece = Part::Chest;
    int Group = 0;
    double Depth = std::numeric_limits<double>::infinity();
    int Tone = 2;
};

// Pieces that belong together (head and neck; chest, hips and skirt; each limb) get no
// crease line between them, only where one overlaps another.
int GroupOf(const Primitive& solid)
{
    switch (solid.Piece) {
    case Part::Head:
    case Part::Nose:
    case Part::Hair:
    case Part::Hat:
    case Part::Neck:
        return 1;
    case Part::Chest:
    case Part::Hips:
    case Part::Skirt:
        return 2;
    case Part::UpperArm:
    case Part::Forearm:
    case Part::Hand:
        return 4 + solid.Side;
    case Part::Thigh:
    case Part::Shin:
    case Part::Foot:
        return 8 + solid.Side;
    }
    return 0;
}

int ToneOf(Vec3 normal, bool farSide)
{
    static const Vec3 light = Normalised({-0.55, 0.85, 0.65});
    const double lambert = Dot(normal, light);
    int tone = lambert > 0.86 ? 3 : lambert > 0.2 ? 2 : lambert > -0.3 ? 1 : 0;
    if (farSide)
        --tone;
    return tone < 0 ? 0 : tone;
}

} // namespace

Frame RenderFigure(const Figure& figure, const Outfit& outfit)
{
    const double e = kViewElevation * kDegrees;
    const Vec3 toCamera{0, std::sin(e), std::cos(e)};
    const Vec3 screenUp{0, std::cos(e), -std::sin(e)};
    const Vec3 ray = -toCamera;

    std::vector<Sample> samples(std::size_t(kFrameWidth) * kFrameHeight);
    for (int py = 0; py < kFrameHeight; ++py) {
        for (int px = 0; px < kFrameWidth; ++px) {
            const double sx = px + 0.5 - kFootX, sy = py + 0.5 - kFootY;
            const Vec3 origin = Vec3{sx, 0, 0} + screenUp * (-sy) + toCamera * 200.0;
            Sample& s = samples[std::size_t(py) * kFrameWidth + px];
            for (const Primitive& solid : figure.Solids) {
                const auto hit = Intersect(solid, origin, ray);
                if (!hit || hit->Distance >= s.Depth)
                    continue;
                s.Depth = hit->Distance;
                s.Paint = PaintOf(figure, outfit, solid, *hit);
                s.Piece = solid.Piece;
                s.Group = GroupOf(solid);
                // Limbs on the side turned away from the camera sit one tone deeper, so
                // the near and far leg stay apart in a side view.
                const bool farSide =
                    solid.Side != 0 && Dot(figure.Body.Right * solid.Side, toCamera) < -0.45 * std::cos(e);
                s.Tone = ToneOf(hit->Normal, farSide);
            }
        }
    }

    // Eyes are single pixels: a painted patch would alias into blobs at this size. An eye
    // shows only where the head itself is the nearest surface at its depth.
    // Both sit on one row, so a turned head does not squint.
    const double eyeRow = -(Dot(figure.Eyes[0], screenUp) + Dot(figure.Eyes[1], screenUp)) / 2 + kFootY;
    for (const Vec3 eye : figure.Eyes) {
        const int px = int(std::floor(eye.X + kFootX)), py = int(std::floor(eyeRow));
        if (px < 0 || py < 0 || px >= kFrameWidth || py >= kFrameHeight)
            continue;
        Sample& s = samples[std::size_t(py) * kFrameWidth + px];
        if (s.Piece == Part::Head && s.Paint == Material::Skin &&
            std::abs(s.Depth - (200.0 - Dot(eye, toCamera))) < 2.5)
            s.Paint = Material::Eye;
    }

    auto at = [&](int x, int y) -> const Sample* {
        if (x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight)
            return nullptr;
        return &samples[std::size_t(y) * kFrameWidth + x];
    };
    constexpr std::array<std::array<int, 2>, 4> kNeighbours{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

    Frame frame(kFrameWidth, kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const Sample& s = *at(x, y);
            if (s.Paint == Material::None) {
                // Outside the silhouette: a dark rim where it touches the figure, so the
                // figure reads on grass and on paving alike.
                bool touches = false;
                for (auto [dx, dy] : kNeighbours) {
                    const Sample* n = at(x + dx, y + dy);
                    touches = touches || (n && n->Paint != Material::None);
                }
                if (touches)
                    frame.Set(x, y, Material::Outline, BaseColour(outfit, Material::Outline));
                continue;
            }
            int tone = s.Tone;
            for (auto [dx, dy] : kNeighbours) {
                const Sample* n = at(x + dx, y + dy);
                if (n && n->Paint != Material::None && n->Group != s.Group && n->Depth + kCreaseDepth < s.Depth)
                    tone = -1;
            }
            const Rgb base = BaseColour(outfit, s.Paint);
            const Rgb colour = s.Paint == Material::Eye ? base
                               : tone < 0               ? Shade(base, 0.36)
                                                        : Shade(base, kTones[tone]);
            frame.Set(x, y, s.Paint, colour);
        }
    }
    return frame;
}

} // namespace chargen
