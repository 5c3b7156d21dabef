// Tests of LoadImageA, GetObjectA and the DIB sections they describe.
#include "bitmap_pictures.h"
#include "gdi_test_support.h"

#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace gdi_test;

// Lists the pixels row by row from y = 0, so the result lines up with expected lists written top
// row first, whatever row order the bitmap uses in memory. A handle without a pixel view gives an
// empty list, which then fails the caller's comparison and is never dereferenced.
std::vector<std::uint32_t> ColoursOf(HBITMAP bitmap)
{
    std::vector<std::uint32_t> colours;
    const platform::PixelView* view = platform::PixelsOfBitmap(bitmap);
    if (!view)
        return colours;
    for (int y = 0; y < view->height; ++y)
        for (int x = 0; x < view->width; ++x)
            colours.push_back(platform::ReadRgb(*view, x, y));
    return colours;
}

BITMAP DescriptionOf(HBITMAP bitmap)
{
    BITMAP bm;
    // This is EXPECT because gtest's ASSERT macros return without a value and so compile only in
    // void functions. A successful GetObjectA returns the number of bytes it wrote.
    EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), &bm), int(sizeof(BITMAP)));
    return bm;
}

TEST(LoadImage, FilesOfEveryDepthLoadPixelExact)
{
    // LoadImageA below gets the same bare names as Write, so the test relies on relative paths
    // resolving inside this directory.
    ScratchDirectory directory;
    for (const PictureCase& c : SmallPictures()) {
        SCOPED_TRACE(c.name);
        directory.Write("picture.bmp", EncodeBmp(c.picture));
        BitmapPtr bitmap =
            AdoptBitmap(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        // Fatal, because the checks that follow need a live handle.
        ASSERT_TRUE(bitmap);
        const BITMAP bm = DescriptionOf(bitmap.get());
        EXPECT_EQ(bm.bmType, 0);
        EXPECT_EQ(bm.bmWidth, 3);
        EXPECT_EQ(bm.bmHeight, 2);
        EXPECT_EQ(bm.bmPlanes, 1);
        EXPECT_EQ(bm.bmBitsPixel, c.loadedBits);
        // Rows round up to whole 32-bit words. Three pixels at 8 bits are 24 bits, giving 55 / 32
        // = 1 word or 4 bytes; 16 bits give 8 bytes, and 24 and 32 bits both give 12.
        EXPECT_EQ(bm.bmWidthBytes, (3 * c.loadedBits + 31) / 32 * 4);
        EXPECT_NE(bm.bmBits, nullptr);
        EXPECT_EQ(ColoursOf(bitmap.get()), c.expected);

        // A top-down file is the same picture.
        BmpPicture topDown = c.picture;
        topDown.topDown = true;
        directory.Write("topdown.bmp", EncodeBmp(topDown));
        // LR_CREATEDIBSECTION is left out this time, and the pixels must be readable all the same.
        BitmapPtr flipped = AdoptBitmap(LoadImageA(nullptr, "topdown.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_TRUE(flipped);
        EXPECT_EQ(ColoursOf(flipped.get()), c.expected);
    }
}

TEST(LoadImage, RowsAreBottomUpAndPaddedToFourBytes)
{
    ScratchDirectory directory;
    BmpPicture picture = MakePicture(3, 2, 24);
    // Listed top row first. All eighteen channel bytes differ, so a swapped row, column or channel
    // cannot go unnoticed.
    picture.pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    directory.Write("rows.bmp", EncodeBmp(picture));
    BitmapPtr bitmap = AdoptBitmap(LoadImageA(nullptr, "rows.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_TRUE(bitmap);
    const BITMAP bm = DescriptionOf(bitmap.get());
    // Nine bytes of pixels are padded to 12. The check is fatal because the stride is used below
    // as the offset of the second row.
    ASSERT_EQ(bm.bmWidthBytes, 12);
    const auto* bits = static_cast<const std::uint8_t*>(bm.bmBits);
    // bmBits is the bottom picture row, blue, green, red per pixel; the top row follows.
    const std::uint8_t bottom[9] = {0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10};
    const std::uint8_t top[9] = {0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x09, 0x08, 0x07};
    // Only the nine pixel bytes are compared; the three padding bytes of each row are left out.
    EXPECT_EQ(std::memcmp(bits, bottom, 9), 0);
    EXPECT_EQ(std::memcmp(bits + bm.bmWidthBytes, top, 9), 0);
}

TEST(LoadImage, PalettisedBitmapsKeepTheirColourTable)
{
    // Taken by value, since the vector SmallPictures returns is gone at the end of this statement
    // and a reference into it would dangle.
    const PictureCase eight = SmallPictures()[0];
    const std::vector<std::uint8_t> file = EncodeBmp(eight.picture);
    BitmapPtr bitmap(platform::LoadBitmapFromMemory(file.data(), file.size(), 0, 0));
    ASSERT_TRUE(bitmap);
    const platform::PixelView* view = platform::PixelsOfBitmap(bitmap.get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->palette, nullptr);
    EXPECT_EQ(view->layout, platform::PixelLayout::Indexed8());
    for (std::size_t i = 0; i < eight.picture.palette.size(); ++i)
        EXPECT_EQ(view->palette[i], eight.picture.palette[i]) << "entry " << i;
    // Pixel (2, 0) is the third of the top row. ReadRaw must give its table index, 3, where
    // ReadRgb would give the colour behind it.
    EXPECT_EQ(platform::ReadRaw(*view, 2, 0), 3u); // indices stay indices
}

TEST(LoadImage, NonZeroSizeScalesWithNearestNeighbour)
{
    // The 24-bit picture, red, green, blue over white, black, grey. Its six distinct colours show
    // which source pixel each scaled pixel came from.
    const PictureCase triples = SmallPictures()[5];
    const std::vector<std::uint8_t> file = EncodeBmp(triples.picture);
    const auto r = 0xFF0000u, g = 0x00FF00u, b = 0x0000FFu, w = 0xFFFFFFu, k = 0u, e = 0x808080u;
    struct Case {
        // A zero keeps the picture's own size on that axis alone, so 0 x 1 gives 3 x 1.
        int cx, cy;
        int width, height;
        std::vector<std::uint32_t> colours;
    };
    // Samples are taken at the centre of each target pixel. One row from two samples at 0.5 * 2 =
    // 1, the lower row; one column from three samples at 0.5 * 3 = 1.5, which is column 1, hence
    // green over black. At 6 x 4 each source pixel becomes a 2 x 2 block.
    const Case cases[] = {
        {6, 4, 6, 4, {r, r, g, g, b, b, r, r, g, g, b, b, w, w, k, k, e, e, w, w, k, k, e, e}},
        {0, 1, 3, 1, {w, k, e}}, // the middle of two rows is the lower one
        {1, 0, 1, 2, {g, k}},
        {0, 0, 3, 2, {r, g, b, w, k, e}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
        BitmapPtr bitmap(platform::LoadBitmapFromMemory(file.data(), file.size(), c.cx, c.cy));
        ASSERT_TRUE(bitmap);
        const BITMAP bm = DescriptionOf(bitmap.get());
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, c.height);
        // Scaling picks existing pixels and keeps the source depth.
        EXPECT_EQ(bm.bmBitsPixel, 24);
        EXPECT_EQ(ColoursOf(bitmap.get()), c.colours);
    }
}

// A bitmap resource has no file header and so no stored pixel offset: the loader must work out
// where the pixels start from the info header, masks and colour table. After a 40-byte header, a
// full 256-entry table puts them at 40 + 1024 = 1064, and three 16-bit masks put them at 40 + 12 =
// 52.
TEST(LoadImage, ResourcesLoadByCaseInsensitiveNameWithEveryTableLayout)
{
    const std::vector<PictureCase> pictures = SmallPictures();
    // Tables written out in full with a zero count, and 16-bit masks, move the pixels.
    BmpPicture fullTable = pictures[0].picture;
    // The added black entries are not used by any pixel, so this picture must load with the same
    // colours as pictures[0].
    fullTable.palette.resize(256, 0x000000);
    fullTable.countColours = false;
    BmpPicture nibbleTable = pictures[1].picture;
    nibbleTable.countColours = false;
    // Static because the table below holds raw pointers into these vectors, and the registration
    // may outlive the test body.
    static const std::vector<std::uint8_t> resources[] = {
        EncodeBitmapResource(pictures[0].picture), EncodeBitmapResource(fullTable), EncodeBitmapResource(nibbleTable),
        EncodeBitmapResource(pictures[4].picture), EncodeBitmapResource(pictures[5].picture)};
    static const platform::EmbeddedResource table[] = {
        {"GDITEST_COUNTED8", RT_BITMAP, resources[0].data(), resources[0].size(), nullptr},
        {"GDITEST_FULL8", RT_BITMAP, resources[1].data(), resources[1].size(), nullptr},
        {"GDITEST_FULL4", RT_BITMAP, resources[2].data(), resources[2].size(), nullptr},
        {"GDITEST_MASKS565", RT_BITMAP, resources[3].data(), resources[3].size(), nullptr},
        {"GDITEST_RGB24", RT_BITMAP, resources[4].data(), resources[4].size(), nullptr},
        {nullptr, nullptr, nullptr, 0, nullptr},
    };
    // The static initialiser runs once per process, so repeating the test does not register the
    // table twice.
    static const bool registered = platform::RegisterEmbeddedResources(table);
    ASSERT_TRUE(registered);

    struct Case {
        const char* name;
        // A reference into pictures, which must therefore outlive the cases.
        const PictureCase& picture;
    };
    // The names differ in case from the registered ones, except GDITEST_FULL4, which matches
    // exactly.
    const Case cases[] = {{"GdiTest_Counted8", pictures[0]},
                          {"gditest_full8", pictures[0]},
                          {"GDITEST_FULL4", pictures[1]},
                          {"GdiTest_Masks565", pictures[4]},
                          {"gdiTEST_rgb24", pictures[5]}};
    HMODULE module = GetModuleHandleA(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapPtr bitmap = AdoptBitmap(LoadImageA(module, c.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(DescriptionOf(bitmap.get()).bmBitsPixel, c.picture.loadedBits);
        EXPECT_EQ(ColoursOf(bitmap.get()), c.picture.expected);
    }
    BitmapPtr scaled = AdoptBitmap(LoadImageA(module, "GDITEST_RGB24", IMAGE_BITMAP, 640, 480, LR_CREATEDIBSECTION));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(DescriptionOf(scaled.get()).bmWidth, 640);
    EXPECT_EQ(DescriptionOf(scaled.get()).bmHeight, 480);
    // The file flag makes the name a path: no resource is consulted.
    EXPECT_EQ(LoadImageA(module, "GDITEST_RGB24", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(LoadImage, NothingLoadsFromMissingSourcesOrOtherTypes)
{
    ScratchDirectory directory;
    // A good file, so that the wrong image type is the only reason for the refusal that uses it;
    // the last load below proves that it is readable.
    directory.Write("there.bmp", EncodeBmp(SmallPictures()[5].picture));
    EXPECT_EQ(LoadImageA(nullptr, "missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "NO_SUCH_RESOURCE", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "there.bmp", 1 /* IMAGE_ICON */, 0, 0, LR_LOADFROMFILE), nullptr);
    // MAKEINTRESOURCEA yields a small integer in a pointer's place, not a string, so the loader
    // must reject it before reading it as a path.
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(2), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    BitmapPtr present = AdoptBitmap(LoadImageA(nullptr, "there.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    EXPECT_TRUE(present);
}

// Overwrites four bytes in place, lowest first: 300, or 0x12C, is stored as 2C 01 00 00. There is
// no bounds check, so at + 4 must not exceed the size.
void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

TEST(LoadImage, MalformedBytesGiveNull)
{
    const std::vector<std::uint8_t> good = EncodeBmp(SmallPictures()[0].picture);
    // The info header follows the 14-byte file header. From its start, width is at 4, height at 8,
    // bit count at 14, compression at 16 and colours used at 32; the pixel offset is at byte 10 of
    // the file itself.
    const std::size_t info = 14;
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // The cuts are chosen by position: 30 bytes end inside the info header, and 60 end six bytes
    // into a table that starts at 54, halfway through its second entry. A height of 0x80000000 has
    // no positive counterpart in 32 bits, so it cannot simply be negated as other top-down heights
    // are.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"file header only", [](auto& b) { b.resize(14); }},
        {"cut inside the info header", [](auto& b) { b.resize(30); }},
        {"cut inside the colour table", [](auto& b) { b.resize(60); }},
        {"last row cut short", [](auto& b) { b.resize(b.size() - 2); }},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }},
        {"unknown header size", [&](auto& b) { PutLe32(b, info, 20); }},
        {"zero width", [&](auto& b) { PutLe32(b, info + 4, 0); }},
        {"negative width", [&](auto& b) { PutLe32(b, info + 4, std::uint32_t(-3)); }},
        {"zero height", [&](auto& b) { PutLe32(b, info + 8, 0); }},
        {"absurd width", [&](auto& b) { PutLe32(b, info + 4, 20000); }},
        {"absurd top-down height", [&](auto& b) { PutLe32(b, info + 8, std::uint32_t(-20000)); }},
        {"most negative height", [&](auto& b) { PutLe32(b, info + 8, 0x80000000u); }},
        {"huge area within side limits",
         [&](auto& b) {
             // Each side alone is below the 20000 refused above, but together they ask for
             // 268,435,456 pixels.
             PutLe32(b, info + 4, 16384);
             PutLe32(b, info + 8, 16384);
         }},
        {"bit count 7", [&](auto& b) { b[info + 14] = 7; }},
        {"unknown compression", [&](auto& b) { PutLe32(b, info + 16, 9); }},
        {"pixel offset past the end", [&](auto& b) { PutLe32(b, 10, 0x7FFFFFF0u); }},
        {"more colours than 8 bits hold", [&](auto& b) { PutLe32(b, info + 32, 300); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so faults do not add up.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_EQ(platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0), nullptr) << c.name;
    }
    // The resource form refuses a header that claims more than it holds.
    std::vector<std::uint8_t> resource(good.begin() + 14, good.end());
    // Without the file header, the header's own size field is at offset 0.
    PutLe32(resource, 0, 4000);
    EXPECT_EQ(platform::LoadBitmapFromResourceBytes(resource.data(), resource.size(), 0, 0), nullptr);
    // Three bytes cannot even hold the four-byte size field.
    EXPECT_EQ(platform::LoadBitmapFromResourceBytes(resource.data(), 3, 0, 0), nullptr);
    // And the undamaged file does load, so the refusals above are about the damage.
    BitmapPtr bitmap(platform::LoadBitmapFromMemory(good.data(), good.size(), 0, 0));
    EXPECT_TRUE(bitmap);
}

// Masked pictures are read by our own loop, not SDL's: a file cut short inside its pixels
// must be refused before that loop runs off its end.
TEST(LoadImage, MaskedPicturesCutShortAreRefused)
{
    BmpPicture words565 = SmallPictures()[4].picture;
    // Guards the index above: if the list were reordered, the 16-bit cases would no longer
    // exercise masks.
    ASSERT_TRUE(words565.bitfields);
    BmpPicture quads = MakePicture(3, 2, 32);
    quads.bitfields = true;
    // Masks are in red, green, blue order, and the pixels below are raw words laid out to match.
    quads.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    quads.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    struct Case {
        const char* name;
        BmpPicture picture;
        // Cutting one byte at 16 bits removes only row padding, since three pixels fill 6 of 8
        // bytes, yet the file must still be refused: the last row has to be present at its full
        // stride. Cutting 24 bytes at 32 bits removes both rows and leaves the header and masks
        // whole.
        std::size_t cut; // bytes off the end
    };
    // A 3-pixel row is 8 bytes at 16 bits and 12 at 32.
    const Case cases[] = {{"16 bits, one byte", words565, 1},
                          {"16 bits, a row", words565, 8},
                          {"32 bits, one byte", quads, 1},
                          {"32 bits, a row", quads, 12},
                          {"32 bits, every pixel", quads, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> whole = EncodeBmp(c.picture);
        // Loading the whole file first shows that the cut alone causes the refusal.
        BitmapPtr loaded(platform::LoadBitmapFromMemory(whole.data(), whole.size(), 0, 0));
        ASSERT_TRUE(loaded) << "the whole picture does not load";
        const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - std::ptrdiff_t(c.cut));
        EXPECT_EQ(platform::LoadBitmapFromMemory(cut.data(), cut.size(), 0, 0), nullptr);
        // Matching the exact text proves that the length check refused the file and not some other
        // check. Rewording the message means changing it here too.
        EXPECT_EQ(platform::LastBitmapRefusal(), "the file ends before its pixels do");
    }
}

TEST(GetObject, AnswersOnlyForLiveBitmapsAndBigEnoughBuffers)
{
    const std::vector<std::uint8_t> file = EncodeBmp(SmallPictures()[5].picture);
    // Held as a raw handle because the test deletes it itself and goes on using the stale value;
    // an owning BitmapPtr would delete it again.
    HBITMAP bitmap = platform::LoadBitmapFromMemory(file.data(), file.size(), 0, 0);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm;
    // One byte short gives 0, not a partly filled structure.
    EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP) - 1, &bm), 0);
    // A null buffer asks for the size needed, and the zero count does not matter.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), int(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectA(nullptr, sizeof(BITMAP), &bm), 0);
    EXPECT_TRUE(DeleteObject(bitmap));
    // A freed handle is recognised, not followed.
    EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), &bm), 0);
    // A second delete must report failure and leave the process unharmed.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(platform::PixelsOfBitmap(bitmap), nullptr);
}

} // namespace
