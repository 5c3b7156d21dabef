// Reading the map and the ice ball's texture again while the world runs, and putting the
// character back on ground it can stand on afterwards.
#include "world/OvMain.h"
#include "world/StartPoint.h"

#include "actors/OvPerson.h"
#include "app/ShellGlobals.h"
#include "catalogue/DataFiles.h"
#include "effects3d/UGxDx3D.h"
#include "platform/diagnostics.h"
#include "platform/gdi/bitmap_file.h"
#include "platform/gdi/gdi.h"
#include "platform/rtl/binary_file.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

bool Kept(const std::string& problem, const char* what)
{
    platform::ReportProblem(problem + "; the game keeps the " + what + " it had");
    return false;
}

} // namespace

bool TMainSystem::ReloadMap()
{
    const std::string fileName = data_files::MapFile();
    const std::string path = platform::FindDataFile(fileName);
    if (path.empty())
        return Kept(fileName + ": the map file is gone", "map");
    TBinaryFile file;
    if (!file.Open(path))
        return Kept(path + ": the map cannot be opened (" + std::strerror(errno) + ")", "map");
    // Load's own reading, into a map of its own: a file cut short raises before the world's
    // map is touched.
    auto map = std::make_unique<TMap>();
    try {
        map->LoadFromFile(file, path);
    } catch (const EInOutError& error) {
        return Kept(path + ": " + error.Message(), "map");
    }
    if (map->Width() == 0 || map->Height() == 0)
        return Kept(path + ": map size " + std::to_string(map->Width()) + " x " + std::to_string(map->Height()) +
                        " has no cells",
                    "map");
    if (Map)
        Map->Release();
    Map = std::move(map);
    if (!PlaceCharacter())
        platform::ReportProblem(path + ": no cell of the map can be stood on; the character stays where it was");
    return true;
}

bool TMainSystem::ReloadEffect()
{
    if (!Effects3D || !Effects3D->Device)
        return false;
    // The found file is read alone: a damaged one must not bring the built-in glow back in
    // its place. Without a file the built-in one is what the start would show.
    const std::string path = platform::FindDataFile(data_files::kIceBall);
    std::unique_ptr<TEffectTexture> effect;
    if (path.empty()) {
        effect = Effects3D->LoadEffect(data_files::kIceBall);
    } else {
        std::string why;
        const TOwnedBitmap bitmap(platform::ReadBitmapFile(path, why));
        if (!bitmap.Get())
            return Kept(path + ": " + why, "ice ball");
        effect = Effects3D->EffectFromBitmap(bitmap.Get());
    }
    if (!effect)
        return Kept((path.empty() ? std::string(data_files::kIceBall) : path) + ": no texture could be made of it",
                    "ice ball");
    // The record is shared: what the world and the actors set on it carries over.
    if (const TEffectTexture* old = Effects[kIceBallEffect].get()) {
        effect->SrcBlend = old->SrcBlend;
        effect->DestBlend = old->DestBlend;
        effect->Scale = old->Scale;
        effect->Intensity = old->Intensity;
    } else {
        effect->DestBlend = kIceBallDestBlend;
        effect->Intensity = kIceBallIntensity;
    }
    TGxDirect3D::FreeEffect(std::move(Effects[kIceBallEffect]));
    Effects[kIceBallEffect] = std::move(effect);
    return true;
}

bool TMainSystem::PlaceCharacter()
{
    if (PlayerSlot < 0 || PlayerSlot >= kActorSlotCount || !Map)
        return false;
    auto* person = dynamic_cast<TPerson*>(Actors[std::size_t(PlayerSlot)].get());
    if (!person)
        return false;
    if (person->CanStandAt(person->ExactX, person->ExactY))
        return true;
    // The standing place nearest the character, so that it moves as little as the map allows.
    const std::optional<POINT> best =
        start_point::NearestStandable(*Map, start_point::FootprintOf(GetImage(0, 255)), POINT{person->X, person->Y});
    if (!best)
        return false;
    // The view goes along, so the character stays where the player was looking.
    ViewX = std::int32_t(std::uint32_t(ViewX) + std::uint32_t(best->x - person->X));
    ViewY = std::int32_t(std::uint32_t(ViewY) + std::uint32_t(best->y - person->Y));
    person->SetPosition(best->x, best->y);
    person->Target = *best;
    person->Walking = false;
    return true;
}
