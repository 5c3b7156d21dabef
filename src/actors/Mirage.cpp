// TMirage: placing, drawing and the life count of the actor base.
#include "actors/Mirage.h"

#include "app/ShellGlobals.h"
#include "effects3d/UGxDx3D.h"
#include "world/OvMain.h"

#include <limits>

namespace {

// Screen positions are summed in 64 bits and narrowed with wrap-round (defined since C++20):
// for a far-scrolled view the scene's offsets have wrapped already, and wrapping the sum the
// same way brings an actor near the screen back to its true position.
std::int32_t ScreenPosition(std::int64_t sum)
{
    return std::int32_t(sum);
}

} // namespace

TMirage::TMirage(std::int32_t, std::int32_t x, std::int32_t y, std::uint8_t kind, std::int32_t image, std::int32_t life)
{
    // Qualified: a derived class's override is not in reach yet while the base is built.
    TMirage::SetPosition(x, y);
    Kind = kind;
    Image = image;
    Life = life;
}

void TMirage::SetPosition(std::int32_t x, std::int32_t y)
{
    X = x;
    Y = y;
    ExactX = float(x);
    ExactY = float(y);
}

void TMirage::Draw(std::int32_t offsetX, std::int32_t offsetY, bool)
{
    if (!MainSystem)
        return;
    if (Kind == kMirageArchiveImage) {
        const TTileData* image = MainSystem->GetImage(0, std::uint8_t(Image));
        if (!image)
            return;
        MainSystem->DrawImage(ScreenPosition(std::int64_t(X) + offsetX + image->MaxX() / 2),
                              ScreenPosition(std::int64_t(Y) + offsetY - image->MaxY()), image);
    } else if (Kind == kMirageEffect) {
        if (Image < 0 || Image >= kEffectSlotCount || !Effects3D)
            return;
        TEffectTexture* effect = MainSystem->Effects[std::size_t(Image)].get();
        if (!effect)
            return;
        effect->Intensity = 100;
        Effects3D->DrawEffect(ScreenPosition(std::int64_t(X) + offsetX + effect->BitmapWidth / 2),
                              ScreenPosition(std::int64_t(Y) + offsetY - effect->BitmapHeight), *effect);
    }
}

bool TMirage::Update(bool)
{
    const bool alive = Life > 0;
    // Saturating: an actor that is never freed must not wrap round to a new life.
    if (Life != std::numeric_limits<std::int32_t>::min())
        --Life;
    return alive;
}
