// Surface painting by position on each solid: bands of belt and hem, sleeves, eyes, boots.
#include "painter.h"

#include <cmath>

namespace chargen {

namespace {

// Chooses the material at a ray hit from the piece that was hit, the outfit and where on the piece
// the point lies. PaintOf switches on the piece and hands the head to PaintHead. Bands on the
// trunk are measured by height, those on the neck and limbs by Along, the fraction of the way from
// the capsule's A end to its B end.
Material PaintHead(const Figure& f, const Outfit& o, const Hit& hit)
{
    const Vec3 l = f.Upper.Local(hit.Point - f.HeadCentre);
    const double v = l.Y / f.HeadRadii.Y, w = l.Z / f.HeadRadii.Z;
    // These two styles leave the back of the head bare, so they return before the nape test.
    if (o.Style == HairStyle::Bald || o.Style == HairStyle::Helmet)
        return Material::Skin;
    // The hair shell stops at the brow; the nape is painted on the head.
    if (w < -0.3 && v > -0.6)
        return Material::Hair;
    return Material::Skin;
}

bool InBand(double y, double middle, double halfWidth)
{
    return std::abs(y - middle) <= halfWidth;
}

} // namespace

Material PaintOf(const Figure& f, const Outfit& o, const Primitive& solid, const Hit& hit)
{
    const double y = hit.Point.Y;
    const bool tunic = o.Clothes == Garment::Tunic;
    switch (solid.Piece) {
    case Part::Head:
        return PaintHead(f, o, hit);
    case Part::Nose:
        return Material::Skin;
    case Part::Hair:
        return Material::Hair;
    case Part::Hat:
        return Material::Hat;
    case Part::Neck:
        return hit.Along < 0.3 ? Material::Trim : Material::Skin;
    case Part::Chest: {
        const Vec3 l = f.Upper.Local(hit.Point - solid.Centre);
        if (l.Y > solid.Radii.Y * 0.74)
            return Material::Trim; // collar
        // The hips use the same waist band, so the belt runs on without a break where the two
        // solids meet.
        return InBand(y, f.WaistHeight, 1.1) ? Material::Belt : Material::Shirt;
    }
    case Part::Hips:
        if (InBand(y, f.WaistHeight, 1.1))
            return Material::Belt;
        // The order matters from here: with a tunic whose hem is at 30, a point at 31.5 is shirt,
        // 30.8 is trim and 30 is legwear. A dress or robe stays shirt-coloured below the belt.
        if (!tunic || y > f.HemHeight + 1.2)
            return Material::Shirt;
        return y > f.HemHeight ? Material::Trim : Material::Legwear;
    case Part::Skirt: {
        const double bottom = solid.Centre.Y - solid.Radii.Y;
        return y < bottom + 1.6 ? Material::Trim : Material::Shirt;
    }
    case Part::UpperArm:
        // Short sleeves cover the first half from the A end.
        return o.LongSleeves || hit.Along < 0.5 ? Material::Shirt : Material::Skin;
    case Part::Forearm:
        if (!o.LongSleeves)
            return Material::Skin;
        return hit.Along > 0.78 ? Material::Trim : Material::Shirt;
    case Part::Hand:
        return Material::Skin;
    case Part::Thigh:
        return Material::Legwear;
    case Part::Shin:
        // Boots are painted on the shin only under a tunic; a dress or robe shows legwear down to
        // the foot.
        return tunic && hit.Along > f.BootTop ? Material::Shoes : Material::Legwear;
    case Part::Foot:
        return Material::Shoes;
    }
    return Material::Shirt;
}

} // namespace chargen
