// DrawImage16 and DrawImage32: archive blocks clipped to the screen, staged in the work
// surface, converted for 32-bit displays and blitted with the white key.
#include "world/archive_bytes.h"
#include "world/scene_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using scene::SceneTest;

// Read as a BlockPixel value it would be row 1, column 66, well past the 30 columns of the
// numbered block.
constexpr std::uint32_t kUntouched = 0x0842; // a 16-bit raw value no block below uses

// A block read from archive bytes, as the loader makes them.
std::unique_ptr<TTileData> MakeBlock(std::uint16_t width, std::uint16_t height,
                                     const std::vector<std::uint16_t>& pixels, bool keepAsStored = true)
{
    TImageSlots slots;
    ReadArchiveBytes(TArchiveBytes().Image(width, height, pixels).Bytes(), 1, 0, 1, keepAsStored, slots);
    // The block is moved out because slots, its owner until now, is destroyed on return.
    return std::move(slots[0]);
}

// Pixel (column, row) of the test block: every pixel different, none of them white.
std::uint16_t BlockPixel(int column, int row)
{
    // The row sits above the 11 bits of the column: column 29, row 9 gives 9 * 2048 + 29 = 0x481D.
    // Rows must stay below 32, or the cast cuts them off and pixels repeat.
    return std::uint16_t(row << 11 | column);
}

std::unique_ptr<TTileData> NumberedBlock(std::uint16_t width, std::uint16_t height)
{
    std::vector<std::uint16_t> pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(BlockPixel(column, row));
    return MakeBlock(width, height, pixels);
}

class DrawImage16Test : public SceneTest {
  protected:
    void SetUp() override
    {
        // The base set-up goes first, since the fill needs its display.
        SceneTest::SetUp();
        probe::Fill(Display->BackBuffer.Get(), kUntouched);
    }
};

TEST_F(DrawImage16Test, BoundOnTwoBytesAndClippedToTheScreen)
{
    ASSERT_EQ(Display->PixelCode, 2);
    EXPECT_EQ(world->DrawImageRoutine, &TMainSystem::DrawImage16);
    struct Case {
        std::int32_t X, Y;
        RECT Shown;               // screen rectangle that shows block pixels
        std::int32_t Column, Row; // block pixel at the rectangle's top-left
    };
    // The block is 30 x 10. At X = -10 its first ten columns are cut, so screen columns 0 to 19
    // show block columns 10 to 29. At {785, 595} 15 columns and 5 rows fit. Positions at the ends
    // of 32 bits must show nothing rather than wrap back onto the screen.
    const Case cases[] = {
        {-10, 5, {0, 5, 20, 15}, 10, 0},        {790, 0, {790, 0, 800, 10}, 0, 0},
        {5, -3, {5, 0, 35, 7}, 0, 3},           {785, 595, {785, 595, 800, 600}, 0, 0},
        {100, 200, {100, 200, 130, 210}, 0, 0}, {800, 0, {0, 0, 0, 0}, 0, 0},
        {-30, 0, {0, 0, 0, 0}, 0, 0},           {0, 600, {0, 0, 0, 0}, 0, 0},
        {INT_MIN, INT_MIN, {0, 0, 0, 0}, 0, 0}, {INT_MAX, INT_MAX, {0, 0, 0, 0}, 0, 0},
    };
    const std::unique_ptr<TTileData> block = NumberedBlock(30, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.X << ", " << c.Y);
        // Filled anew for each case, or pixels of the previous one would count as wrong.
        probe::Fill(Display->BackBuffer.Get(), kUntouched);
        world->DrawImage(c.X, c.Y, block.get());
        scene::LockedPixels px(Display->BackBuffer.Get());
        ASSERT_TRUE(px.Ok());
        // The scan stops after three wrong pixels, so a misplaced block does not report thousands
        // of the 480,000 it compares.
        int wrong = 0;
        for (int y = 0; y < 600 && wrong < 3; ++y)
            for (int x = 0; x < 800 && wrong < 3; ++x) {
                // Shown is half-open, right and bottom excluded. Inside it the expected pixel is
                // the block's own, offset by what was clipped: in the first case screen x = 0
                // wants column 10 + 0 - 0 = 10.
                const bool shown = x >= c.Shown.left && x < c.Shown.right && y >= c.Shown.top && y < c.Shown.bottom;
                const std::uint32_t want =
                    shown ? BlockPixel(c.Column + x - c.Shown.left, c.Row + y - c.Shown.top) : kUntouched;
                const std::uint32_t got = platform::ReadRaw(px.View(), x, y);
                if (got != want) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << got << " not " << want;
                    ++wrong;
                }
            }
    }
}

TEST_F(DrawImage16Test, WhiteIsTransparentAndNothingShowsForAMissingBlock)
{
    const std::unique_ptr<TTileData> block = MakeBlock(3, 1, {0xF800, 0xFFFF, 0x001F});
    world->DrawImage(10, 10, block.get());
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 10, 10), 0xF800u);
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 11, 10), kUntouched);
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 12, 10), 0x001Fu);

    world->DrawImage(10, 10, nullptr);
    // Group 0, index 200 names slot 0 * 20 + 1 + 200 = 201, beyond the 181 image slots, so
    // GetImage gives null.
    world->DrawImage(10, 10, world->GetImage(0, 200)); // a slot past the images
    EXPECT_EQ(scene::BoxOf(Display->BackBuffer.Get(), 0x00FF00), (RECT{0, 0, 0, 0}));
}

// Earlier images leave their pixels in the work surface; only the rectangle just written
// reaches the back buffer.
TEST_F(DrawImage16Test, OnlyTheJustWrittenRectangleIsBlitted)
{
    const std::unique_ptr<TTileData> big = MakeBlock(4, 4, std::vector<std::uint16_t>(16, 0xF800));
    const std::unique_ptr<TTileData> small = MakeBlock(1, 1, {0x001F});
    world->DrawImage(50, 50, big.get());
    // This clears the red from the back buffer but not from the work surface. Red at (50, 50) or
    // (52, 52) after the next draw could then come just from a blit wider than the 1 x 1 block.
    probe::Fill(Display->BackBuffer.Get(), kUntouched);
    world->DrawImage(51, 51, small.get());
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 51, 51), 0x001Fu);
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 50, 50), kUntouched);
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 52, 52), kUntouched);
}

// The lock is armed to fail once: a probe lock afterwards fails too exactly when the draw
// did not lock.
TEST_F(DrawImage16Test, LocksOnlyWhenTheBlockStartsOnOrBeforeTheScreen)
{
    struct Case {
        std::int32_t X, Y;
        bool Locks;
    };
    // A block starting at X = 800 or Y = 600 is turned away before any lock. One at X = -30 still
    // locks, although its 30 columns all end left of the screen.
    const Case cases[] = {
        {800, 0, false}, {0, 600, false}, {INT_MAX, 0, false}, {-30, 0, true}, {0, -10, true}, {799, 599, true},
    };
    const std::unique_ptr<TTileData> block = NumberedBlock(30, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.X << ", " << c.Y);
        platform::ddraw_testing::FailCall("Lock", 1, DDERR_GENERIC);
        world->DrawImage(c.X, c.Y, block.get());
        // probe::Raw answers ~0u when its lock fails. A probe that succeeds therefore means that
        // the draw has already used up the armed failure.
        const bool probeLocked = probe::Raw(Display->WorkSurface.Get(), 0, 0) != ~0u;
        EXPECT_EQ(probeLocked, c.Locks);
        platform::ddraw_testing::ResetTestHooks();
    }
}

TEST_F(DrawImage16Test, BusyCallsAreRepeatedAndRefusedOnesGiveUp)
{
    struct Case {
        const char* Operation;
        HRESULT Result;
        bool Drawn;
    };
    // DDERR_WASSTILLDRAWING is the busy answer: the call is repeated until it succeeds and the
    // pixel appears. Any other error used here ends the draw and leaves the back buffer as it was.
    const Case cases[] = {
        {"Lock", DDERR_WASSTILLDRAWING, true},
        {"BltFast", DDERR_WASSTILLDRAWING, true},
        {"Lock", DDERR_GENERIC, false},
        {"BltFast", DDERR_INVALIDRECT, false},
    };
    const std::unique_ptr<TTileData> block = MakeBlock(1, 1, {0xF800});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Operation << " " << std::hex << c.Result);
        probe::Fill(Display->BackBuffer.Get(), kUntouched);
        platform::ddraw_testing::FailCall(c.Operation, 1, c.Result, 2);
        world->DrawImage(20, 20, block.get());
        // Reset before probing, because the probe locks too and could run into a failure still
        // armed for Lock.
        platform::ddraw_testing::ResetTestHooks();
        EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 20, 20), c.Drawn ? 0xF800u : kUntouched);
    }
}

// The base SetUp is not called; StartDisplay(4) takes its place, so the world draws to four bytes
// per pixel.
class DrawImage32Test : public SceneTest {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        StartDisplay(4);
    }
};

TEST_F(DrawImage32Test, BoundOnFourBytesAndConvertsEveryComponent)
{
    ASSERT_EQ(Display->DeviceSettings.BytesPerPixel, 4);
    EXPECT_EQ(world->DrawImageRoutine, &TMainSystem::DrawImage32);
    struct Case {
        std::uint16_t Pixel;
        std::uint32_t Staged; // in the work surface
        bool Opaque;
    };
    // Each component has five bits and is shifted up by three: 0x2108 holds 8, 8, 8 and becomes
    // 0x404040. The top bit is ignored, so 0x8000 is black and 0xFFFF equals 0x7FFF. White is the
    // exception: it is staged as 0xFFFFFF, not 0xF8F8F8, so that it matches the white key.
    const Case cases[] = {
        {0x7FFF, 0xFFFFFF, false}, {0x7FFE, 0xF8F8F0, true}, {0x001F, 0x0000F8, true},  {0x8000, 0x000000, true},
        {0x7C00, 0xF80000, true},  {0x03E0, 0x00F800, true}, {0xFFFF, 0xFFFFFF, false}, {0x2108, 0x404040, true},
    };
    std::vector<std::uint16_t> pixels;
    for (const Case& c : cases)
        pixels.push_back(c.Pixel);
    const std::unique_ptr<TTileData> block = MakeBlock(std::uint16_t(pixels.size()), 1, pixels);
    probe::Fill(Display->BackBuffer.Get(), 0x123456);
    world->DrawImage(-2, 7, block.get());
    world->DrawImage(100, 300, block.get());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << std::hex << "pixel " << c.Pixel);
        const int x = 100 + int(i);
        // The work surface is probed at the same position as the screen. Transparent pixels are
        // staged there as well and dropped only by the blit.
        EXPECT_EQ(probe::Raw(Display->WorkSurface.Get(), x, 300), c.Staged);
        EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), x, 300), c.Opaque ? c.Staged : 0x123456u);
        // Clipped on the left: source column i shows at x = i - 2.
        if (i >= 2) {
            EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), int(i) - 2, 7), c.Opaque ? c.Staged : 0x123456u);
        }
    }
    // The last of the eight columns shows at x = 5, so x = 6 must keep the fill.
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), int(std::size(cases)) - 2, 7), 0x123456u);
}

// A window on a desktop of three bytes per pixel: the 2-byte blocks have no pixels of that
// size, so nothing is drawn rather than rows of the wrong width.
class ThreeByteDesktopTest : public SceneTest {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        // The desktop layout has to be set before the display starts, since a windowed display
        // takes its pixel size from it: two bytes are asked for and three are found.
        platform::ddraw_testing::SetDesktopLayout(platform::PixelLayout::Rgb888());
        StartDisplay(2, false);
    }
};

TEST_F(ThreeByteDesktopTest, DrawsNoImages)
{
    ASSERT_EQ(Display->DeviceSettings.BytesPerPixel, 3);
    // The two-byte routine is bound here too, so the mismatch has to be caught when an image is
    // drawn, not when the routine is chosen.
    EXPECT_EQ(world->DrawImageRoutine, &TMainSystem::DrawImage16);
    probe::Fill(Display->BackBuffer.Get(), 0x123456);
    const std::unique_ptr<TTileData> block = MakeBlock(2, 2, {0xF800, 0xF800, 0xF800, 0xF800});
    world->DrawImage(10, 10, block.get());
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 10, 10), 0x123456u);
    EXPECT_EQ(probe::Raw(Display->BackBuffer.Get(), 11, 11), 0x123456u);
}

} // namespace
