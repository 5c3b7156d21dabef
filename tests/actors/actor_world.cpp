// Test fixture for the actors: world, map, images and input made for each test.
#include "actor_world.h"

#include "actors/Random.h"
#include "app/MainUnit.h"
#include "map/map_bytes.h"
#include "platform/win/input.h"

#include <vector>

namespace actorfixture {

TMapCell OpenGround()
{
    return mapfixture::Plain(0);
}

TMapCell BlockingGround()
{
    return mapfixture::Plain(2);
}

TCellMaker OpenMap()
{
    return [](std::int32_t, std::int32_t) { return OpenGround(); };
}

// The returned function owns the set, so it stays usable after the caller's argument is gone. A
// listed cell outside the map has no effect, since UseMap asks only for columns and rows 0 to 39.
TCellMaker OnlyOpen(std::set<TCell> open)
{
    return [open = std::move(open)](std::int32_t column, std::int32_t row) {
        return open.count({column, row}) ? OpenGround() : BlockingGround();
    };
}

// Indices 0 to 19 give 0x0401 to 0x0414: the number stays within the five blue bits of a 5-6-5
// pixel, and no pose matches kShadowPixel.
std::uint16_t PosePixel(int index)
{
    // Distinct, opaque and without red, so that the light the ice ball adds stands out.
    return std::uint16_t(0x0400 | (index + 1));
}

namespace {

void SolidImage(TArchiveBytes& archive, std::uint16_t width, std::uint16_t height, std::uint16_t pixel)
{
    // A size with either side zero still adds an entry, because an entry's place in the archive is
    // its slot number.
    if (width == 0 || height == 0)
        archive.Empty();
    else if (4 + 2 * std::size_t(width) * height > 0xFFFF)
        ADD_FAILURE() << width << " x " << height << " does not fit an archive entry";
    else
        archive.Image(width, height, std::vector<std::uint16_t>(std::size_t(width) * height, pixel));
}

} // namespace

TArchiveBytes CharacterArchive(const TCharacterArt& art)
{
    TArchiveBytes archive;
    SolidImage(archive, art.ShadowWidth, art.ShadowHeight, kShadowPixel);
    // With kImageSet 3 this is slot 61: the loop below fills slots 1 to 60 with empty entries, and
    // the twenty poses take 61 to 80.
    const int firstSetSlot = kImageSet * 20 + 1;
    for (int slot = 1; slot < firstSetSlot; ++slot)
        archive.Empty();
    for (int index = 0; index < 20; ++index)
        SolidImage(archive, art.BodyWidth, art.BodyHeight, PosePixel(index));
    return archive;
}

void ActorWorldTest::SetUp()
{
    savedViewX_ = ViewX;
    savedViewY_ = ViewY;
    savedFrameCount_ = FrameCount;
    savedPlayerSlot_ = PlayerSlot;
    savedCursor_ = CursorPos;
    FrameCount = 0;
    PlayerSlot = 0;
    CursorPos = {400, 300};
    platform::testing::UseScriptedInput(true);
    platform::testing::ReleaseAllScriptedKeys();
    RestartRandom();
    MainSystem = std::make_unique<TMainSystem>();
    // The view centred on the character's start, so that it stands on the screen; set after
    // the world, which centres the view on the start of the map it loads.
    ViewX = kMiddle.x;
    ViewY = kMiddle.y;
    UseMap(OpenMap());
    UseImages(TArchiveBytes{});
    PlaceCharacter(kMiddle);
}

void ActorWorldTest::TearDown()
{
    // The world goes first, while the scripted input and the test's own globals are still in
    // place; the saved values return only after that.
    MainSystem.reset();
    platform::testing::ReleaseAllScriptedKeys();
    platform::testing::UseScriptedInput(false);
    ViewX = savedViewX_;
    ViewY = savedViewY_;
    FrameCount = savedFrameCount_;
    PlayerSlot = savedPlayerSlot_;
    CursorPos = savedCursor_;
}

void ActorWorldTest::UseMap(const TCellMaker& cells)
{
    // Cells are listed row by row with the column running fastest, 1600 in all, the order in which
    // EncodeMap is handed them.
    std::vector<TMapCell> grid;
    for (std::int32_t row = 0; row < kMapSize; ++row)
        for (std::int32_t column = 0; column < kMapSize; ++column)
            grid.push_back(cells(column, row));
    MainSystem->Map = std::make_unique<TMap>();
    mapfixture::LoadBytes(*MainSystem->Map, mapfixture::EncodeMap(kMapSize, kMapSize, grid));
}

void ActorWorldTest::UseImages(const TArchiveBytes& archive)
{
    // Empty entries after the given ones: the reader wants one entry for every slot.
    TArchiveBytes padded = archive;
    // A full set of empty entries is added whatever the archive holds, so even an archive without
    // entries covers every slot.
    for (int i = 0; i < kImageSlotCount; ++i)
        padded.Empty();
    MainSystem->FreeImages(0, kImageSlotCount - 1);
    ReadArchiveBytes(padded.Bytes(), 1, 0, kImageSlotCount, true, MainSystem->Images);
}

// The world owns the character; the reference lasts only until the next call or TearDown, as both
// destroy the actor.
TPerson& ActorWorldTest::PlaceCharacter(POINT foot)
{
    for (auto& actor : MainSystem->Actors)
        actor.reset();
    auto person = std::make_unique<TPerson>(PlayerSlot, kImageSet, foot.x, foot.y);
    // Taken before the move, which leaves the pointer null.
    TPerson& placed = *person;
    MainSystem->Actors[std::size_t(PlayerSlot)] = std::move(person);
    return placed;
}

void ActorWorldTest::Hold(const std::vector<int>& keys)
{
    // Releasing everything first makes the list the whole state: an empty list lets go of all
    // keys.
    platform::testing::ReleaseAllScriptedKeys();
    for (int key : keys)
        platform::testing::SetScriptedKey(key, true);
}

void ActorWorldTest::PointAt(POINT world)
{
    // Undoes the view's offset: with the view on kMiddle, a point 100 right of it lands at
    // kViewAnchorX + 100. The cursor is kept in screen terms, so a later change of the view makes
    // it point elsewhere in the world.
    platform::testing::SetScriptedCursor({world.x - (ViewX - kViewAnchorX), world.y - (ViewY - kViewAnchorY)});
    GetCursorPos(&CursorPos);
}

void ActorWorldTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        // The first frame after SetUp therefore runs with FrameCount 1, not 0.
        ++FrameCount;
        MainSystem->UpdateActors();
    }
}

TCell ActorWorldTest::CellUnder(POINT world) const
{
    TCell cell;
    MainSystem->CellAt(world.x, world.y, cell.first, cell.second);
    return cell;
}

int ActorWorldTest::ActorCount() const
{
    int count = 0;
    for (const auto& actor : MainSystem->Actors)
        count += actor != nullptr;
    return count;
}

} // namespace actorfixture
