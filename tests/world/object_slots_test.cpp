// The world's object slots: GetImage's 8-bit slot arithmetic, the line between image and
// actor slots, and FreeImages.
#include "world/OvMain.h"
#include "world/archive_bytes.h"

#include <gtest/gtest.h>

namespace {

// A world whose 181 image slots each hold a 1 x 1 image tagged with its own slot number.
class ObjectSlotsTest : public ::testing::Test {
  protected:
    // Also called by hand from the FreeImages test to fill emptied slots again.
    void SetUp() override
    {
        TArchiveBytes archive;
        for (int slot = 0; slot < kImageSlotCount; ++slot)
            archive.Tagged(std::uint16_t(slot));
        ReadArchiveBytes(archive.Bytes(), 1, 0, kImageSlotCount, true, world.Images);
    }
    // -1 stands for an empty slot and cannot be mistaken for a tag, as tags run from 0 to 180.
    static int TagOf(const TTileData* image) { return image ? image->Pixels()[0] : -1; }

    TMainSystem world;
};

TEST_F(ObjectSlotsTest, GetImageNamesSlotsWithEightBitArithmetic)
{
    struct Case {
        std::uint8_t Group, Index;
        int Slot;
    };
    // The slot is group * 20 + 1 + index modulo 256. {12, 20} gives 261 and wraps to 5, the same
    // slot as {13, 0}; {255, 0} gives 5101 and wraps to 237, which is past the images and yields
    // null.
    const Case cases[] = {
        {0, 255, 0}, // the character's shadow
        {0, 0, 1},   {3, 0, 61}, {3, 19, 80}, {12, 20, 5}, {8, 19, 180}, {255, 0, 237}, {13, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Group) << ", " << int(c.Index));
        EXPECT_EQ(ImageObjectSlot(c.Group, c.Index), c.Slot);
        EXPECT_EQ(TagOf(world.GetImage(c.Group, c.Index)), c.Slot < kImageSlotCount ? c.Slot : -1);
    }
}

TEST_F(ObjectSlotsTest, EveryGroupAndIndexGivesItsImageOrNothingPastTheImages)
{
    for (int group = 0; group < 256; ++group) {
        for (int index = 0; index < 256; ++index) {
            // Reducing once at the end gives the same slot as wrapping at every step in eight
            // bits.
            const int slot = (group * 20 + 1 + index) % 256;
            const TTileData* image = world.GetImage(std::uint8_t(group), std::uint8_t(index));
            if (slot >= kImageSlotCount)
                ASSERT_EQ(image, nullptr) << group << ", " << index << " reaches actor slot " << slot;
            else
                ASSERT_EQ(TagOf(image), slot) << group << ", " << index;
        }
    }
}

TEST_F(ObjectSlotsTest, FreeImagesEmptiesJustTheGivenRange)
{
    struct Case {
        std::uint8_t First, Last;
        int FreedFrom, FreedTo; // inclusive; FreedFrom > FreedTo frees nothing
    };
    // Both ends are inclusive. A First above Last frees nothing, and a range running past slot 180
    // is cut there: {170, 255} frees 170 to 180, {200, 255} nothing.
    const Case cases[] = {
        {5, 4, 1, 0}, {0, 180, 0, 180}, {10, 12, 10, 12}, {7, 7, 7, 7}, {170, 255, 170, 180}, {200, 255, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.First) << ".." << int(c.Last));
        // The previous case left holes in the slots, and without a refill they would count as
        // freed by this one.
        SetUp();
        world.FreeImages(c.First, c.Last);
        for (int slot = 0; slot < kImageSlotCount; ++slot) {
            const bool freed = slot >= c.FreedFrom && slot <= c.FreedTo;
            EXPECT_EQ(world.Images[slot] == nullptr, freed) << "slot " << slot;
        }
    }
}

} // namespace
