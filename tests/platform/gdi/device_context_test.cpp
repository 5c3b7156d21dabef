// Tests of memory and pixel device contexts: selection, deletion rules and device caps.
#include "bitmap_pictures.h"
#include "gdi_test_support.h"
#include "pixel_buffer.h"

#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_internal.h"

#include <gtest/gtest.h>

namespace {

using namespace gdi_test;

// Checks the rules that bind bitmaps to device contexts: selecting answers the bitmap that was
// displaced, a bitmap sits in one context at a time, and it cannot be deleted while selected. Dead
// and foreign handles must be answered with null, zero or false. Contexts over pixel memory report
// that memory's size and depth and accept no bitmap. The bitmaps come from NewBitmap, which loads
// the 24-bit 3x2 picture.
class DeviceContextTest : public testing::Test {
  protected:
    BitmapPtr NewBitmap()
    {
        const std::vector<std::uint8_t> file = EncodeBmp(SmallPictures()[5].picture);
        return BitmapPtr(platform::LoadBitmapFromMemory(file.data(), file.size(), 0, 0));
    }
};

TEST_F(DeviceContextTest, SelectObjectAnswersThePreviousBitmap)
{
    DcPtr dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    BitmapPtr first = NewBitmap(), second = NewBitmap();
    EXPECT_EQ(platform::PixelsOfDC(dc.get()), nullptr); // only the stock 1x1 bitmap so far

    HGDIOBJ stock = SelectObject(dc.get(), first.get());
    ASSERT_NE(stock, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObjectA(stock, sizeof(bm), &bm), int(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // The pointers are equal, so the context hands out the bitmap's own view and not a copy.
    EXPECT_EQ(platform::PixelsOfDC(dc.get()), platform::PixelsOfBitmap(first.get()));

    EXPECT_EQ(SelectObject(dc.get(), second.get()), first.get());
    // Putting the stock bitmap back also frees the second one, which can then be deleted at the
    // end of the test.
    EXPECT_EQ(SelectObject(dc.get(), stock), second.get());
    EXPECT_EQ(SelectObject(dc.get(), nullptr), nullptr);
}

TEST_F(DeviceContextTest, ABitmapGoesIntoOneContextAtATime)
{
    DcPtr a(CreateCompatibleDC(nullptr)), b(CreateCompatibleDC(nullptr));
    BitmapPtr bitmap = NewBitmap();
    HGDIOBJ stock = SelectObject(a.get(), bitmap.get());
    EXPECT_EQ(SelectObject(b.get(), bitmap.get()), nullptr);
    // The bitmap is free again once something else takes its place, so the same selection now
    // succeeds.
    SelectObject(a.get(), stock);
    EXPECT_NE(SelectObject(b.get(), bitmap.get()), nullptr);
}

TEST_F(DeviceContextTest, DeletingASelectedBitmapFailsUntilItsContextIsGone)
{
    DcPtr dc(CreateCompatibleDC(nullptr));
    // Released from its owner because the test itself decides when the bitmap is deleted.
    HBITMAP bitmap = NewBitmap().release();
    SelectObject(dc.get(), bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    BITMAP bm;
    EXPECT_EQ(GetObjectA(bitmap, sizeof(bm), &bm), int(sizeof(bm))); // still alive
    EXPECT_NE(platform::PixelsOfDC(dc.get()), nullptr);

    // release() keeps the smart pointer from deleting the context a second time. With the context
    // gone, the bitmap is no longer selected.
    EXPECT_TRUE(DeleteDC(dc.release()));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectA(bitmap, sizeof(bm), &bm), 0);
}

TEST_F(DeviceContextTest, StaleAndForeignHandlesAreRefused)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
    EXPECT_EQ(platform::PixelsOfDC(dc), nullptr);
    // A dead handle must not pass for null, which would give a screen context.
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    BitmapPtr bitmap = NewBitmap();
    EXPECT_EQ(SelectObject(dc, bitmap.get()), nullptr);
    int notABitmap = 0;
    // The address of a plain int: it has to be recognised as no handle at all.
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(&notABitmap)));
}

TEST_F(DeviceContextTest, PixelContextsReportTheirPixelsAndTakeNoBitmaps)
{
    struct Case {
        platform::PixelLayout layout;
        int bits;
    };
    const Case cases[] = {{platform::PixelLayout::Indexed8(), 8},
                          {platform::PixelLayout::Rgb565(), 16},
                          {platform::PixelLayout::Rgb888(), 24},
                          {platform::PixelLayout::Xrgb8888(), 32}};
    for (const Case& c : cases) {
        PixelBuffer pixels(13, 7, c.layout);
        DcPtr dc(platform::CreatePixelDC(pixels.View()));
        ASSERT_TRUE(dc);
        EXPECT_EQ(GetDeviceCaps(dc.get(), BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(dc.get(), HORZRES), 13);
        EXPECT_EQ(GetDeviceCaps(dc.get(), VERTRES), 7);
        // The same rows show that the context works on the buffer's own memory.
        EXPECT_EQ(platform::PixelsOfDC(dc.get())->rows, pixels.View().rows);

        // A memory context made from it has its depth, whatever bitmap it then holds.
        DcPtr memory(CreateCompatibleDC(dc.get()));
        BitmapPtr bitmap = NewBitmap();
        SelectObject(memory.get(), bitmap.get());
        // The bitmap is 24 bits deep, so in three of the four cases this differs from the depth
        // expected.
        EXPECT_EQ(GetDeviceCaps(memory.get(), BITSPIXEL), c.bits);

        EXPECT_EQ(SelectObject(dc.get(), bitmap.get()), nullptr);
    }
}

TEST_F(DeviceContextTest, ScreenContextsHaveTheDesktopDepth)
{
    // The dummy video driver's desktop is 32 bits deep.
    DcPtr dc(CreateCompatibleDC(nullptr));
    EXPECT_EQ(GetDeviceCaps(dc.get(), BITSPIXEL), 32);
    EXPECT_GT(GetDeviceCaps(dc.get(), HORZRES), 0);
    EXPECT_GT(GetDeviceCaps(dc.get(), VERTRES), 0);
    // An index that is not known answers zero.
    EXPECT_EQ(GetDeviceCaps(dc.get(), 999), 0);
}

} // namespace
