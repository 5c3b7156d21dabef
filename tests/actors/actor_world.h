// Test fixture for the actors: a world over a small map built cell by cell, archive images
// made here, the character in the player's slot and scripted input.
#pragma once

#include "actors/OvPerson.h"
#include "map/MapCell.h"
#include "platform/types.h"
#include "world/OvMain.h"
#include "world/archive_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace actorfixture {

inline constexpr std::int32_t kMapSize = 40;
inline constexpr std::int32_t kImageSet = 3;
// Cell (18, 20) of the 40 x 40 map: the middle of its ground diamond in world pixels.
inline constexpr std::int32_t kMiddleColumn = 18;
inline constexpr std::int32_t kMiddleRow = 20;
inline constexpr POINT kMiddle{1184, 468};

using TCell = std::pair<std::int32_t, std::int32_t>;

// Cells for a map: plain open ground unless the function says otherwise.
using TCellMaker = std::function<TMapCell(std::int32_t column, std::int32_t row)>;

TMapCell OpenGround();
TMapCell BlockingGround();
// Open ground everywhere.
TCellMaker OpenMap();
// Blocking ground everywhere except the listed cells.
TCellMaker OnlyOpen(std::set<TCell> open);

// An archive whose slot 0 (the shadow) and whose character image set hold solid images of the
// given sizes; zero sizes leave the slot empty. The pixel of the shadow is kShadowPixel, that
// of image index i of the set is PosePixel(i).
struct TCharacterArt {
    std::uint16_t ShadowWidth = 0, ShadowHeight = 0;
    std::uint16_t BodyWidth = 0, BodyHeight = 0;
};
inline constexpr std::uint16_t kShadowPixel = 0x0842; // dark grey
std::uint16_t PosePixel(int index);
TArchiveBytes CharacterArchive(const TCharacterArt& art);

class ActorWorldTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the world's map by a kMapSize x kMapSize map of these cells.
    void UseMap(const TCellMaker& cells);
    // Replaces every archive image slot by what `archive` holds (entries from slot 0; slots
    // past its last entry stay empty).
    void UseImages(const TArchiveBytes& archive);
    // Empties every actor slot and puts a new character (image set kImageSet) into the
    // player's slot with its feet at `foot`.
    TPerson& PlaceCharacter(POINT foot);

    // Exactly these keys and buttons are down from now on.
    void Hold(const std::vector<int>& keys);
    // Moves the scripted cursor over world point `world` and reads it as the shell does.
    void PointAt(POINT world);
    // Frames of the world's actor pass, each with the frame counter advanced first.
    void RunFrames(int count);

    TCell CellUnder(POINT world) const;
    int ActorCount() const;

  private:
    std::int32_t savedViewX_ = 0, savedViewY_ = 0, savedFrameCount_ = 0, savedPlayerSlot_ = 0;
    POINT savedCursor_{};
};

} // namespace actorfixture
