// The archive reader: entry layout, pixel conversion, skipping, slot placement, short and
// malformed input.
#include "platform/win/sysutils.h"
#include "world/TileData.h"
#include "world/archive_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds archives held in memory to ReadArchiveEntries, by way of ReadArchiveBytes, and tests
// ConvertArchivePixel on its own. A stream of entries, each led by a marker byte, goes in; images
// in slots, a tally of dropped entries or an EInOutError come out. PixelsOf copies an image's
// pixels for comparison with a vector, while TagOf reduces a slot to one number, so tests that
// place many entries can tell which landed where. Input that ends too early raises, whereas a
// malformed entry whose bytes are all there just leaves its slot empty and reading goes on.
std::vector<std::uint16_t> PixelsOf(const TTileData& image)
{
    return {image.Pixels().begin(), image.Pixels().end()};
}

// The pixel of a 1 x 1 tagged image, or -1 for an empty slot.
int TagOf(const TImageSlots& slots, int slot)
{
    const TTileData* image = slots[slot].get();
    // An image of any other size also gives -1. No tag can be mistaken for it, since pixels are
    // unsigned 16-bit values.
    return image && image->Pixels().size() == 1 ? image->Pixels()[0] : -1;
}

TEST(ArchivePixelConversion, KnownPixels)
{
    struct Case {
        std::uint16_t Stored;
        std::uint16_t Converted;
    };
    // Red moves down one bit, green loses its lowest bit and blue stays: 0x8410 holds 16, 32, 16
    // and becomes 16, 16, 16, or 0x4210. 0xFFDF would come out as 0x7FFF, the transparent value,
    // so its blue drops from 31 to 30. 0xFFFE reaches 0x7FFE without that step, and only 0xFFFF is
    // transparent.
    const Case cases[] = {
        {0xF800, 0x7C00},                   // red
        {0x07E0, 0x03E0},                   // green loses its lowest bit
        {0x0020, 0x0000},                   // only the lowest green bit: black
        {0x001F, 0x001F},                   // blue
        {0x0000, 0x0000}, {0xFFDF, 0x7FFE}, // opaque white stays opaque
        {0xFFFE, 0x7FFE}, {0xFFFF, 0x7FFF}, // transparent
        {0x8410, 0x4210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        EXPECT_EQ(ConvertArchivePixel(c.Stored), c.Converted);
    }
}

TEST(ArchivePixelConversion, EveryPixelKeepsItsComponentsAndOnlyTransparentBecomesWhite)
{
    // The counter is wider than a pixel because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (std::uint32_t p = 0; p <= 0xFFFF; ++p) {
        const std::uint16_t q = ConvertArchivePixel(std::uint16_t(p));
        ASSERT_EQ(q & 0x8000, 0) << p;
        if (p == 0xFFFF) {
            ASSERT_EQ(q, 0x7FFF);
            continue;
        }
        ASSERT_NE(q, 0x7FFF) << p;
        const unsigned red = p >> 11, green = (p >> 5) & 63, blue = p & 31;
        // Green 62 and 63 both halve to 31. With red and blue at 31, green 63 is 0xFFFF, handled
        // above, so this holds for 0xFFDF alone.
        const bool nudged = red == 31 && green >> 1 == 31 && blue == 31;
        ASSERT_EQ(q >> 10, red) << p;
        ASSERT_EQ((q >> 5) & 31, green >> 1) << p;
        ASSERT_EQ(q & 31, nudged ? 30u : blue) << p;
    }
}

TEST(ArchiveReader, TwoPixelEntryConvertedAndKept)
{
    // Spelled out by hand, so the layout is checked without leaning on TArchiveBytes: the marker,
    // then MaxX 1, MaxY 0, DataSize 8, W 2, H 1 and two pixels, each word low byte first.
    const std::vector<std::uint8_t> bytes = {0xFF, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x02,
                                             0x00, 0x01, 0x00, 0x00, 0xF8, 0xFF, 0xFF};
    struct Case {
        bool KeepAsStored;
        std::vector<std::uint16_t> Pixels;
    };
    const Case cases[] = {{false, {0x7C00, 0x7FFF}}, {true, {0xF800, 0xFFFF}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.KeepAsStored);
        TImageSlots slots;
        ReadArchiveBytes(bytes, 1, 0, 1, c.KeepAsStored, slots);
        ASSERT_TRUE(slots[0]);
        const TTileData& image = *slots[0];
        EXPECT_EQ(image.MaxX(), 1);
        EXPECT_EQ(image.MaxY(), 0);
        // DataSize counts the two size words and the pixels, 4 + 2 * 2, but not the marker or the
        // header words.
        EXPECT_EQ(image.DataSize(), 8);
        EXPECT_EQ(image.Width(), 2);
        EXPECT_EQ(image.Height(), 1);
        EXPECT_EQ(PixelsOf(image), c.Pixels);
    }
}

TEST(ArchiveReader, RowsStayInFileOrder)
{
    TImageSlots slots;
    ReadArchiveBytes(TArchiveBytes().Image(3, 2, {1, 2, 3, 4, 5, 6}).Bytes(), 1, 0, 1, true, slots);
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0]->Width(), 3);
    EXPECT_EQ(slots[0]->Height(), 2);
    EXPECT_EQ(PixelsOf(*slots[0]), (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6}));
}

TEST(ArchiveReader, ConvertsEveryPixelOfTheBlock)
{
    // 19 x 1 and 4 x 5 cover whole groups of eight pixels and the odd ones after them.
    for (std::uint16_t width : {19, 4}) {
        SCOPED_TRACE(width);
        // 19 pixels are two groups of eight and three over; 4 x 5 makes 20, two groups and four
        // over.
        const std::uint16_t height = width == 19 ? 1 : 5;
        std::vector<std::uint16_t> stored;
        // Every third pixel is transparent. The others step down by 1 in red, 2 in green and 1 in
        // blue for each i, so they all differ, and up to i = 19 no component borrows from its
        // neighbour.
        for (int i = 0; i < width * height; ++i)
            stored.push_back(i % 3 == 0 ? 0xFFFF : std::uint16_t(0xFFDF - 0x0841 * i));
        TImageSlots slots;
        ReadArchiveBytes(TArchiveBytes().Image(width, height, stored).Bytes(), 1, 0, 1, false, slots);
        ASSERT_TRUE(slots[0]);
        const std::vector<std::uint16_t> pixels = PixelsOf(*slots[0]);
        ASSERT_EQ(pixels.size(), stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(pixels[i], ConvertArchivePixel(stored[i])) << "pixel " << i;
    }
}

// First is the number, counted from 1, of the first entry to store, and the entries from there on
// go to Base, Base + 1 and so on. An empty entry uses up a slot too: from base 10, entries 1 and 4
// leave slots 10 and 13 empty.
TEST(ArchiveReader, FirstCountsEntriesAndBasePlacesThem)
{
    struct Case {
        const char* What;
        std::int32_t First;
        std::uint8_t Base;
        std::int32_t Count;
        std::vector<std::pair<int, int>> SlotTags; // slot, tag (-1: empty)
    };
    // Entries: 1 empty, 2 tag 20, 3 tag 30, 4 empty, 5 tag 50.
    const std::vector<std::uint8_t> bytes =
        TArchiveBytes().Empty().Tagged(20).Tagged(30).Empty(0x7F).Tagged(50).Bytes();
    // Skipping has to follow the entry layout: First 3 steps over the single byte of entry 1 and
    // the whole block of entry 2. The neighbouring slots listed with -1 show that nothing was
    // written beside the target.
    const Case cases[] = {
        {"nothing skipped", 1, 0, 2, {{0, -1}, {1, 20}, {2, -1}}},
        {"an empty entry skipped", 2, 0, 1, {{0, 20}, {1, -1}}},
        {"an image entry skipped past its block", 3, 0, 1, {{0, 30}, {1, -1}}},
        {"first below 1 skips nothing", -5, 0, 2, {{0, -1}, {1, 20}}},
        {"all five from base 10", 1, 10, 5, {{9, -1}, {10, -1}, {11, 20}, {12, 30}, {13, -1}, {14, 50}, {15, -1}}},
        {"the last slot of the images", 3, 180, 1, {{180, 30}, {179, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TImageSlots slots;
        ReadArchiveBytes(bytes, c.First, c.Base, c.Count, true, slots);
        for (auto [slot, tag] : c.SlotTags)
            EXPECT_EQ(TagOf(slots, slot), tag) << "slot " << slot;
    }
}

TEST(ArchiveReader, BaseWrapsRoundTheEightBitSlotsAndDropsActorSlots)
{
    // Entries tagged 1..20 from base 250: entries 1..6 land on object slots 250..255, which
    // are actor slots, and are dropped; entries 7..20 fill image slots 0..13.
    TArchiveBytes archive;
    for (std::uint16_t tag = 1; tag <= 20; ++tag)
        archive.Tagged(tag);
    TImageSlots slots;
    ReadArchiveBytes(archive.Bytes(), 1, 250, 20, false, slots);
    // Entry 7 is the sixth after the one at 250, and 256 wraps to 0, so slot n holds tag n + 7.
    // Tags up to 20 lie within the blue bits, so conversion leaves them unchanged.
    for (int slot = 0; slot < 14; ++slot)
        EXPECT_EQ(TagOf(slots, slot), slot + 7) << slot;
    for (int slot = 14; slot < kImageSlotCount; ++slot)
        EXPECT_EQ(TagOf(slots, slot), -1) << slot;
}

TEST(ArchiveReader, EntriesAfterTheCountAreNotRead)
{
    // A broken tail after the entries asked for must not be touched.
    const std::vector<std::uint8_t> bytes = TArchiveBytes().Tagged(5).Raw({0xFF, 0x01}).Bytes();
    TImageSlots slots;
    EXPECT_NO_THROW(ReadArchiveBytes(bytes, 1, 0, 1, false, slots));
    EXPECT_EQ(TagOf(slots, 0), 5);
}

TEST(ArchiveReader, CountZeroOrBelowReadsNothing)
{
    for (std::int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        TImageSlots slots;
        // There are no bytes at all, so an attempt to read one marker would raise.
        EXPECT_NO_THROW(ReadArchiveBytes({}, 1, 0, count, false, slots));
    }
}

TEST(ArchiveReader, StoredSlotsAreReplacedAndEmptiedOthersKept)
{
    TImageSlots slots;
    ReadArchiveBytes(TArchiveBytes().Tagged(1).Tagged(2).Tagged(3).Bytes(), 1, 0, 3, false, slots);
    // Two entries reach slots 0 and 1 only, which leaves slot 2 outside this load.
    ReadArchiveBytes(TArchiveBytes().Tagged(9).Empty().Bytes(), 1, 0, 2, false, slots);
    EXPECT_EQ(TagOf(slots, 0), 9);
    EXPECT_EQ(TagOf(slots, 1), -1) << "an empty entry empties its slot";
    EXPECT_EQ(TagOf(slots, 2), 3) << "a slot the load does not reach keeps its image";
}

TEST(ArchiveReader, ZeroDataSizeGivesAnImageWithoutBlock)
{
    TImageSlots slots;
    // The header gives MaxX 4, MaxY 9 and DataSize 0, and the next marker follows at once. Size 0
    // is accepted as an image without a block, unlike size 3, which is dropped as malformed.
    ReadArchiveBytes(TArchiveBytes().Raw({0xFF, 0x04, 0x00, 0x09, 0x00, 0x00, 0x00}).Tagged(7).Bytes(), 1, 0, 2, false,
                     slots);
    ASSERT_TRUE(slots[0]);
    EXPECT_FALSE(slots[0]->HasBlock());
    EXPECT_EQ(slots[0]->MaxX(), 4) << "the header still gives the anchor";
    EXPECT_EQ(slots[0]->MaxY(), 9);
    EXPECT_EQ(slots[0]->Width(), 0);
    EXPECT_EQ(slots[0]->Height(), 0);
    EXPECT_TRUE(slots[0]->Pixels().empty());
    EXPECT_EQ(TagOf(slots, 1), 7);
}

TEST(ArchiveReader, ShortInputRaisesReadBeyondEndOfFile)
{
    const std::vector<std::uint8_t> whole = TArchiveBytes().Image(2, 1, {0xF800, 0xFFFF}).Bytes();
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Bytes;
        std::int32_t First;
        std::uint8_t Base;
        std::int32_t Count;
    };
    // Bytes that are not kept must still be present: a block is read or stepped over in full when
    // its entry is skipped, and also when base 200 sends it to an actor slot. In the cut header,
    // MaxX is complete and MaxY has one byte of two.
    const Case cases[] = {
        {"no marker", {}, 1, 0, 1},
        {"more entries asked for than there are", TArchiveBytes().Tagged(1).Empty().Bytes(), 1, 0, 3},
        {"a header word cut", {0xFF, 0x01, 0x00, 0x00}, 1, 0, 1},
        {"the block cut", TArchiveBytes().Image(2, 1, {0xF800, 0xFFFF}).Cut(1).Bytes(), 1, 0, 1},
        {"a skipped block cut", TArchiveBytes().Image(2, 1, {0xF800, 0xFFFF}).Cut(1).Bytes(), 2, 0, 1},
        {"the block of an entry bound for an actor slot cut", TArchiveBytes().Image(2, 1, {1, 2}).Cut(2).Bytes(), 1,
         200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TImageSlots slots;
        try {
            ReadArchiveBytes(c.Bytes, c.First, c.Base, c.Count, false, slots);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Message(), kReadBeyondEndOfFile);
        }
    }
    TImageSlots slots;
    // Shows that the missing bytes, not the entry itself, made the cut cases raise.
    EXPECT_NO_THROW(ReadArchiveBytes(whole, 1, 0, 1, false, slots)) << "the uncut bytes load";
}

TEST(ArchiveReader, MalformedEntriesLeaveTheirSlotEmptyAndTheNextEntryIsRead)
{
    struct Case {
        const char* What;
        std::uint16_t MaxX, MaxY, DataSize, Width, Height;
        TEntryFault Fault;
    };
    // Two cases guard against 16-bit arithmetic. 65535 + 1 would wrap to 0 and seem to match W 0,
    // and 256 * 256 would wrap to 0 pixels and seem to fit. In truth the latter needs 131076
    // bytes, more than DataSize can express. The short blocks hold 14 and 15 bytes where 3 x 2
    // pixels need 4 + 12 = 16.
    const Case cases[] = {
        {"W above MaxX + 1", 1, 1, 4 + 2 * 6, 3, 2, TEntryFault::SizeMismatch},
        {"W below MaxX + 1", 2, 1, 4 + 2 * 6, 2, 3, TEntryFault::SizeMismatch},
        {"H above MaxY + 1", 2, 0, 4 + 2 * 6, 3, 2, TEntryFault::SizeMismatch},
        {"H below MaxY + 1", 2, 2, 4 + 2 * 6, 3, 2, TEntryFault::SizeMismatch},
        {"MaxX 65535 and W 0", 0xFFFF, 0, 4, 0, 1, TEntryFault::SizeMismatch},
        {"DataSize one pixel short", 2, 1, 4 + 2 * 5, 3, 2, TEntryFault::ShortBlock},
        {"DataSize one byte short", 2, 1, 4 + 2 * 6 - 1, 3, 2, TEntryFault::ShortBlock},
        {"DataSize without the whole header", 0, 0, 3, 1, 1, TEntryFault::NoSizeWords},
        {"256 x 256 never fits a block", 255, 255, 0xFFFF, 256, 256, TEntryFault::ShortBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<std::uint16_t> pixels(6, 0x1234);
        const std::vector<std::uint8_t> bytes =
            TArchiveBytes().Entry(c.MaxX, c.MaxY, c.DataSize, c.Width, c.Height, pixels).Tagged(8).Bytes();
        TImageSlots slots;
        // Slot 0 is filled beforehand, so finding it empty later shows that the rejected entry
        // released the old image.
        ReadArchiveBytes(TArchiveBytes().Tagged(1).Bytes(), 1, 0, 1, false, slots);
        const TDroppedEntries dropped = ReadArchiveBytes(bytes, 1, 0, 2, false, slots);
        EXPECT_FALSE(slots[0]) << "rejected, and the old image released";
        // The reader moves on by DataSize even when it drops an entry; otherwise tag 8 would not
        // be found.
        EXPECT_EQ(TagOf(slots, 1), 8);
        EXPECT_EQ(dropped.Count, 1);
        EXPECT_EQ(dropped.First, 1);
        std::array<int, kEntryFaultCount> byFault{};
        // The one dropped entry must be counted under its own fault, with every other counter at
        // zero.
        byFault[std::size_t(c.Fault)] = 1;
        EXPECT_EQ(dropped.ByFault, byFault);
    }
}

TEST(ArchiveReader, DroppedEntriesAreCountedByFaultFromTheFirstStoredOne)
{
    const std::vector<std::uint16_t> pixels(6, 0x1234);
    TArchiveBytes bytes;
    // Entry 1 is skipped: its fault is not the read's business.
    bytes.Entry(1, 1, 4 + 2 * 6, 3, 2, pixels);
    bytes.Tagged(2).Empty();
    // Entries 4..9: two mismatched sizes, one block without its size words, three short blocks.
    bytes.Entry(1, 1, 4 + 2 * 6, 3, 2, pixels).Entry(0, 0, 3, 1, 1, pixels).Entry(2, 1, 4 + 2 * 5, 3, 2, pixels);
    // Entry 7 is sound. Entry 8 has MaxY 2 against a height of 2, entry 9 has 11 bytes where 16
    // are needed, and entry 10 can never fit.
    bytes.Tagged(3).Entry(2, 2, 4 + 2 * 6, 3, 2, pixels).Entry(2, 1, 11, 3, 2, pixels);
    bytes.Entry(255, 255, 0xFFFF, 256, 256, pixels);
    TImageSlots slots;
    // First 2 and count 9 take in entries 2 to 10, so entry 2 goes to slot 0 and entry 7 to slot
    // 5.
    const TDroppedEntries dropped = ReadArchiveBytes(bytes.Bytes(), 2, 0, 9, false, slots);
    EXPECT_EQ(dropped.Count, 6);
    // Numbered from the start of the archive, not from the first entry stored.
    EXPECT_EQ(dropped.First, 4);
    // One block without its size words, two mismatched sizes and three short blocks add up to the
    // six dropped.
    EXPECT_EQ(dropped.ByFault, (std::array<int, kEntryFaultCount>{0, 1, 2, 3}));
    EXPECT_EQ(TagOf(slots, 0), 2);
    EXPECT_EQ(TagOf(slots, 5), 3);

    TImageSlots clean;
    // An empty entry between sound ones does not count as dropped.
    EXPECT_EQ(ReadArchiveBytes(TArchiveBytes().Tagged(1).Empty().Tagged(2).Bytes(), 1, 0, 3, false, clean).Count, 0);
}

TEST(ArchiveReader, SpareBytesAfterThePixelsAreAccepted)
{
    TImageSlots slots;
    // The pixels need 8 bytes and the block has 11, the last three being zeros. The odd size does
    // no harm, and the next entry is found only if all 11 are consumed.
    ReadArchiveBytes(TArchiveBytes().Entry(1, 0, 4 + 2 * 2 + 3, 2, 1, {0xF800, 0x001F}).Tagged(4).Bytes(), 1, 0, 2,
                     false, slots);
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0]->DataSize(), 11);
    EXPECT_EQ(PixelsOf(*slots[0]), (std::vector<std::uint16_t>{0x7C00, 0x001F})) << "only W x H pixels";
    EXPECT_EQ(TagOf(slots, 1), 4);
}

} // namespace
