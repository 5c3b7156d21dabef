// The generated town map as the build writes it beside the test executable, read byte by byte.
#pragma once

#include "support/own_folder.h"
#include "world/Projection.h"
#include "world/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace parolatest {

constexpr std::size_t kHeader = 388;

// A cell as the file stores it, decoded here byte by byte rather than through the writer's record.
struct TFileCell {
    int Ground, Overlay, Flags, Level, DoorState;
};

struct TLoadedMap {
    std::vector<std::uint8_t> Bytes;
    int Width = 0;
    int Height = 0;

    std::int32_t Int32At(std::size_t at) const
    {
        return static_cast<std::int32_t>(std::uint32_t(Bytes[at]) | std::uint32_t(Bytes[at + 1]) << 8 |
                                         std::uint32_t(Bytes[at + 2]) << 16 | std::uint32_t(Bytes[at + 3]) << 24);
    }
    int Int16At(std::size_t at) const { return static_cast<std::int16_t>(Bytes[at] | Bytes[at + 1] << 8); }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < Width && r < Height; }
    TFileCell Cell(int c, int r) const
    {
        const std::size_t at = kHeader + 10 * (std::size_t(r) * std::size_t(Width) + std::size_t(c));
        return {Int16At(at), Int16At(at + 2), Bytes[at + 7], Bytes[at + 8], Bytes[at + 9]};
    }
};

// The copy the build writes beside the test executable, where the game would look for it.
class ParolaFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        std::ifstream file(testsupport::OwnFolder() + "Parola.HMp", std::ios::binary);
        Map().Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (Map().Bytes.size() >= kHeader) {
            Map().Width = Map().Int32At(328);
            Map().Height = Map().Int32At(332);
        }
    }
    static TLoadedMap& Map()
    {
        static TLoadedMap map;
        return map;
    }
    void SetUp() override
    {
        ASSERT_GE(Map().Bytes.size(), kHeader) << "Parola.HMp missing or short beside the test executable";
    }
};

struct TCellPos {
    int C = 0;
    int R = 0;
};

// The cell the game puts the character on, picked by the game's own rule.
inline TCellPos StartCell(int mapWidth)
{
    const projection::TCellPos cell = projection::CellAt(mapWidth, kCharacterStart.x, kCharacterStart.y);
    return {int(cell.Column), int(cell.Row)};
}

} // namespace parolatest
