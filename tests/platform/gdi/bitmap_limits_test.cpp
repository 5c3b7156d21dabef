// The bitmap reader's limits and layouts: colour masks of any order and width decode to the
// right pixels, layouts we would decode wrongly are refused, and no header buys a picture
// larger than the largest surface.
#include "gdi_test_support.h"

#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/surface_limits.h"
#include "support/problem_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace gdi_test;

// A BMP file written field by field, so that headers the picture helper never writes (core,
// OS/2, V4, alpha masks, run-length) can be built too.
struct RawBmp {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    // A negative height marks a top-down picture; Encode stores its bits unchanged, so -2 becomes
    // 0xFFFFFFFE.
    std::int32_t height = 2;
    std::uint16_t bitCount = 32;
    std::uint32_t compression = 0;
    // After a 40-byte header for compression 3 (three) and 6 (four); inside a longer header.
    std::vector<std::uint32_t> masks;
    // Entries are 0x00RRGGBB; Encode writes them blue first, in three bytes after a 12-byte header
    // and in four after any other.
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> pixels;

    // Builds the file in storage order: 14-byte file header, information header, masks, palette,
    // pixels. Nothing is validated, so contradictory fields reach the reader exactly as set.
    std::vector<std::uint8_t> Encode() const
    {
        // Zero filling covers the fields that are not written below, such as the resolution and
        // the reserved words.
        std::vector<std::uint8_t> out(14 + headerSize, 0);
        auto put16 = [&](std::size_t at, std::uint32_t v) {
            out[at] = std::uint8_t(v);
            out[at + 1] = std::uint8_t(v >> 8);
        };
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            put16(at, v & 0xFFFF);
            put16(at + 2, v >> 16);
        };
        // Growing comes first because put32 writes only into bytes that already exist. It works by
        // index, so a reallocation does no harm.
        auto append32 = [&](std::uint32_t v) {
            out.resize(out.size() + 4);
            put32(out.size() - 4, v);
        };
        out[0] = 'B';
        out[1] = 'M';
        put32(14, headerSize);
        // The core header has 16-bit sizes and no compression field, so `compression` and `masks`
        // have no effect on such a file.
        if (headerSize == 12) {
            put16(18, std::uint32_t(width));
            put16(20, std::uint32_t(height));
            put16(22, 1);
            put16(24, bitCount);
        } else {
            // Offsets count from the start of the file, so each is the field's place in the header
            // plus 14: width is at 4 + 14 = 18.
            put32(18, std::uint32_t(width));
            put32(22, std::uint32_t(height));
            put16(26, 1);
            put16(28, bitCount);
            put32(30, compression);
            put32(34, std::uint32_t(pixels.size()));
            put32(46, std::uint32_t(palette.size()));
            // Masks inside a longer header start at 14 + 40 = 54. The header must have room for
            // them, since put32 does not grow the buffer: three masks need at least 52 bytes.
            for (std::size_t i = 0; i < masks.size() && headerSize > 40; ++i)
                put32(14 + 40 + 4 * i, masks[i]);
        }
        if (headerSize == 40)
            for (std::uint32_t mask : masks)
                append32(mask);
        for (std::uint32_t colour : palette) {
            if (headerSize == 12) {
                out.push_back(std::uint8_t(colour));
                out.push_back(std::uint8_t(colour >> 8));
                out.push_back(std::uint8_t(colour >> 16));
            } else {
                append32(colour);
            }
        }
        // The pixel offset is known only now, with masks and palette in place. A 40-byte header
        // with three masks and no palette gives 14 + 40 + 12 = 66.
        put32(10, std::uint32_t(out.size()));
        out.insert(out.end(), pixels.begin(), pixels.end());
        // The total size has to wait until the pixels are appended.
        put32(2, std::uint32_t(out.size()));
        return out;
    }
};

// Rows of pixel words, top row first, as the file stores them (bottom-up unless top-down).
std::vector<std::uint8_t> PixelRows(const std::vector<std::vector<std::uint32_t>>& rows, int bytes, bool topDown)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are given top first, so a bottom-up file takes them from the end: with two rows,
        // rows[1] is written before rows[0].
        const auto& row = rows[topDown ? i : rows.size() - 1 - i];
        for (std::uint32_t word : row)
            for (int b = 0; b < bytes; ++b)
                out.push_back(std::uint8_t(word >> (8 * b)));
        // BMP rows fill whole groups of four bytes. Testing the total length works because every
        // earlier row already ended on such a boundary; a single 16-bit pixel would get two bytes
        // of padding.
        while (out.size() % 4)
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint32_t> ColoursOf(HBITMAP bitmap)
{
    // The list stays empty when the bitmap has no pixel view, so a comparison with expected
    // colours fails instead of reading through null.
    std::vector<std::uint32_t> colours;
    if (const platform::PixelView* view = platform::PixelsOfBitmap(bitmap))
        for (int y = 0; y < view->height; ++y)
            for (int x = 0; x < view->width; ++x)
                colours.push_back(platform::ReadRgb(*view, x, y));
    return colours;
}

struct LayoutCase {
    const char* name;
    RawBmp file;
    // Depth of the bitmap after loading, which can differ from the file's: a 16-bit 4-4-4 file is
    // expected to load as 32-bit.
    int loadedBits;
    std::vector<std::uint32_t> expected; // 0x00RRGGBB, top row first
};

// `rows` holds raw pixel words already packed to match `masks`, top row first. It needs at least
// one row, and all rows must be as long as the first, which sets the width.
RawBmp Masked(std::uint16_t bits, std::vector<std::uint32_t> masks, std::vector<std::vector<std::uint32_t>> rows,
              bool topDown = false, std::uint32_t headerSize = 40)
{
    RawBmp f;
    f.headerSize = headerSize;
    f.bitCount = bits;
    // Compression 3 says that the colour masks describe the pixels.
    f.compression = 3;
    f.masks = std::move(masks);
    f.width = std::int32_t(rows[0].size());
    f.height = topDown ? -std::int32_t(rows.size()) : std::int32_t(rows.size());
    f.pixels = PixelRows(rows, bits / 8, topDown);
    return f;
}

// Full scale in a channel of any width must come out as 255, and smaller values in proportion. In
// the 10-10-10 mixed pixel, red 0x048 is 72 of 1023, which is 18 of 255, or 0x12. With 5-6-5, red
// 2, green 13 and blue 10 become 0x10, 0x34 and 0x52, as when a channel's top bits are repeated
// below it. A 4-bit 1 becomes 0x11 and a 1-bit 1 becomes 0xFF. MaskedPicturesScaleLikeAnyOther
// picks the third entry by index, so the order matters.
std::vector<LayoutCase> MaskedLayouts()
{
    // Each picture: pure red, green and blue at full scale, then one mixed pixel.
    return {
        {"32-bit x8r8g8b8",
         Masked(32, {0xFF0000, 0x00FF00, 0x0000FF}, {{0xFF0000, 0x00FF00}, {0x0000FF, 0x123456}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}},
        {"32-bit blue high, red low",
         Masked(32, {0x0000FF, 0x00FF00, 0xFF0000}, {{0x0000FF, 0x00FF00}, {0xFF0000, 0x563412}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}},
        {"32-bit 10-10-10",
         Masked(32, {0x3FF00000, 0x000FFC00, 0x000003FF},
                {{0x3FF00000, 0x000FFC00}, {0x000003FF, (0x048u << 20) | (0x0D1u << 10) | 0x15B}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}},
        {"32-bit 10-10-10, blue high",
         Masked(32, {0x000003FF, 0x000FFC00, 0x3FF00000},
                {{0x000003FF, 0x000FFC00}, {0x3FF00000, (0x15Bu << 20) | (0x0D1u << 10) | 0x048}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}},
        {"32-bit 11-11-10",
         Masked(32, {0xFFE00000, 0x001FFC00, 0x000003FF}, {{0xFFE00000, 0x001FFC00}, {0x000003FF, 0x00000000}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
        {"32-bit word holding 5-6-5",
         Masked(32, {0xF800, 0x07E0, 0x001F}, {{0xF800, 0x07E0}, {0x001F, (2u << 11) | (13u << 5) | 10}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x103452}},
        {"32-bit masks inside a V4 header",
         Masked(32, {0x3FF00000, 0x000FFC00, 0x000003FF}, {{0x3FF00000, 0x000FFC00}, {0x000003FF, 0}}, false, 108),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
        {"32-bit top-down",
         Masked(32, {0x3FF00000, 0x000FFC00, 0x000003FF}, {{0x3FF00000, 0x000FFC00}, {0x000003FF, 0}}, true),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
        {"16-bit 5-6-5 stays 16-bit",
         Masked(16, {0xF800, 0x07E0, 0x001F}, {{0xF800, 0x07E0}, {0x001F, (2u << 11) | (13u << 5) | 10}}),
         16,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x103452}},
        {"16-bit 4-4-4",
         Masked(16, {0x0F00, 0x00F0, 0x000F}, {{0x0F00, 0x00F0}, {0x000F, 0x0123}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x112233}},
        {"16-bit 5-5-5 in the high bits",
         Masked(16, {0xF800, 0x07C0, 0x003E}, {{0xF800, 0x07C0}, {0x003E, 0x0000}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
        {"16-bit 1-bit channels",
         Masked(16, {0x4, 0x2, 0x1}, {{0x4, 0x2}, {0x1, 0x7}}),
         32,
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
    };
}

TEST(BitmapLimits, ColourMasksOfAnyOrderAndWidthGiveTheirPixels)
{
    for (const LayoutCase& c : MaskedLayouts()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = c.file.Encode();
        BitmapPtr bitmap = AdoptBitmap(platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0));
        // The next line dereferences the pixel view, so a refused file has to stop the test here,
        // with the reader's reason shown.
        ASSERT_TRUE(bitmap) << platform::LastBitmapRefusal();
        EXPECT_EQ(platform::PixelsOfBitmap(bitmap.get())->layout.bitsPerPixel, c.loadedBits);
        EXPECT_EQ(ColoursOf(bitmap.get()), c.expected);
        // As a resource (no file header) the same picture comes out.
        BitmapPtr resource =
            AdoptBitmap(platform::LoadBitmapFromResourceBytes(bytes.data() + 14, bytes.size() - 14, 0, 0));
        // Cutting off the first 14 bytes also removes the pixel offset, so the start of the pixels
        // has to follow from the header and the masks.
        ASSERT_TRUE(resource) << platform::LastBitmapRefusal();
        EXPECT_EQ(ColoursOf(resource.get()), c.expected);
    }
}

TEST(BitmapLimits, MaskedPicturesScaleLikeAnyOther)
{
    // Entry 2 is the 10-10-10 picture, whose words are not plain 8-bit channels and so must be
    // converted as well as stretched.
    const std::vector<std::uint8_t> bytes = MaskedLayouts()[2].file.Encode();
    BitmapPtr bitmap = AdoptBitmap(platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 4, 4));
    ASSERT_TRUE(bitmap);
    const std::vector<std::uint32_t> colours = ColoursOf(bitmap.get());
    ASSERT_EQ(colours.size(), 16u);
    // Pixel (x, y) of the 4 x 4 result is at y * 4 + x, so 0, 3, 12 and 15 are the corners. Each
    // must keep the colour of the matching source pixel; the pixels between them are not checked.
    EXPECT_EQ(colours[0], 0xFF0000u);
    EXPECT_EQ(colours[3], 0x00FF00u);
    EXPECT_EQ(colours[12], 0x0000FFu);
    EXPECT_EQ(colours[15], 0x123456u);
}

// Compression 1 is 8-bit run lengths and 2 is 4-bit. `bits` is passed separately so that a case
// can make the two disagree.
RawBmp RunLength(std::uint16_t bits, std::uint32_t compression, std::int32_t width, std::int32_t height)
{
    RawBmp f;
    f.bitCount = bits;
    f.compression = compression;
    f.width = width;
    f.height = height;
    f.palette = {0x000000, 0xFFFFFF};
    // Two bytes of data suit any declared size: the 16384 x 4096 case is a file of 14 + 40 + 8 + 2
    // = 64 bytes.
    f.pixels = {0, 1}; // end of bitmap
    return f;
}

// The unsigned parameters let heights above 0x7FFF through unchanged. Read as signed 16-bit
// numbers, 0xFFFF would be -1 and 0x8001 would be -32767, both looking like top-down pictures.
RawBmp CoreHeader(std::uint16_t width, std::uint16_t height)
{
    RawBmp f;
    f.headerSize = 12;
    f.width = width;
    f.height = height;
    f.bitCount = 8;
    f.palette = {0x000000, 0xFFFFFF};
    // Every declared row is really present, padded to four bytes: 1 x 0xFFFF gives 4 * 65535 =
    // 262140 bytes. A refusal therefore cannot be put down to missing data.
    f.pixels.assign(std::size_t((width + 3) / 4 * 4) * height, 1);
    return f;
}

struct RefusedCase {
    const char* name;
    RawBmp file;
    // A piece of text that the refusal must contain, so a file refused for some other reason fails
    // the test.
    const char* because;
};

std::vector<RefusedCase> RefusedLayouts()
{
    RawBmp alpha = Masked(32, {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}, {{0, 0}, {0, 0}});
    // Masked sets compression 3; with 6 the fourth mask, for alpha, belongs to the layout, and
    // Encode writes all four after the 40-byte header.
    alpha.compression = 6;
    RawBmp huffman;
    // A 64-byte header is the OS/2 one, where compression 3 means Huffman coding and 4 means
    // 24-bit run lengths. The same 3 after a 40-byte header would mean colour masks.
    huffman.headerSize = 64;
    huffman.bitCount = 1;
    huffman.compression = 3;
    huffman.palette = {0x000000, 0xFFFFFF};
    huffman.pixels.assign(8, 0);
    RawBmp rle24 = huffman;
    rle24.bitCount = 24;
    rle24.compression = 4;
    RawBmp wide24 = Masked(32, {0xFF0000, 0x00FF00, 0x0000FF}, {{0, 0}, {0, 0}});
    // Only the depth is changed after packing. The data still has the right length, since two
    // 24-bit pixels pad from 6 to 8 bytes, the same as two 32-bit pixels.
    wide24.bitCount = 24;
    // Among the mask cases, 0x01FF00 shares bit 16 with red, 0xF0F000 has a hole at bits 16 to 19,
    // and 0x1F0000 lies wholly above a 16-bit word. The two tall core headers expect the unsigned
    // height in the message, which shows how it was read.
    return {
        {"alpha masks", alpha, "alpha masks"},
        {"OS/2 Huffman", huffman, "OS/2"},
        {"OS/2 24-bit run lengths", rle24, "OS/2"},
        {"top-down 8-bit run lengths", RunLength(8, 1, 2, -2), "top-down"},
        {"top-down 4-bit run lengths", RunLength(4, 2, 2, -2), "top-down"},
        {"8-bit run lengths at 4 bits", RunLength(4, 1, 2, 2), "does not match"},
        {"4-bit run lengths at 8 bits", RunLength(8, 2, 2, 2), "does not match"},
        {"masks that overlap", Masked(32, {0xFF0000, 0x01FF00, 0x0000FF}, {{0, 0}, {0, 0}}), "masks"},
        {"an empty mask", Masked(32, {0xFF0000, 0, 0x0000FF}, {{0, 0}, {0, 0}}), "masks"},
        {"a mask with a gap", Masked(32, {0xF0F000, 0x000F00, 0x0000FF}, {{0, 0}, {0, 0}}), "masks"},
        {"a mask beyond 16 bits", Masked(16, {0x1F0000, 0x07E0, 0x001F}, {{0, 0}, {0, 0}}), "masks"},
        {"masks at 24 bits", wide24, "16 or 32"},
        {"16384 x 4096 in 4-bit run lengths", RunLength(4, 2, 16384, 4096), "16384 x 4096"},
        {"one column too wide", RunLength(8, 1, platform::kLargestSurfaceSide + 1, 1), "largest surface"},
        {"one row too tall", RunLength(8, 1, 1, platform::kLargestSurfaceSide + 1), "largest surface"},
        {"core header 0xFFFF rows, read unsigned", CoreHeader(1, 0xFFFF), "1 x 65535"},
        {"core header 0x8001 rows, read unsigned", CoreHeader(1, 0x8001), "1 x 32769"},
    };
}

TEST(BitmapLimits, LayoutsWeWouldDecodeWronglyOrHugeAreRefusedWithTheirReason)
{
    ProblemLines lines;
    for (const RefusedCase& c : RefusedLayouts()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = c.file.Encode();
        EXPECT_EQ(platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0), nullptr);
        // The refusal text describes the latest load, so it is checked before the next case
        // replaces it.
        EXPECT_NE(platform::LastBitmapRefusal().find(c.because), std::string::npos) << platform::LastBitmapRefusal();
    }
    // The reader itself says nothing: callers decide what a refusal is worth telling.
    EXPECT_TRUE(lines.Lines().empty());
}

TEST(BitmapLimits, ARefusedFileIsNamedOnStandardErrorByLoadImage)
{
    ScratchDirectory directory;
    directory.Write("huge.bmp", RunLength(4, 2, 16384, 4096).Encode());
    ProblemLines lines;
    EXPECT_EQ(LoadImageA(nullptr, "huge.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(lines.CountWith({"huge.bmp: ", "larger than the largest surface"}), 1);
    // A file that is not there is the caller's to report, not the reader's.
    EXPECT_EQ(LoadImageA(nullptr, "absent.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    // Still one line in total, so the absent file added none.
    EXPECT_EQ(lines.Lines().size(), 1u);
}

TEST(BitmapLimits, TheLargestPicturesStillLoad)
{
    const int side = platform::kLargestSurfaceSide;
    // Run lengths: a row of runs of index 1, then end of bitmap; the rest stays index 0.
    RawBmp runs = RunLength(8, 1, side, side);
    // The end-of-bitmap pair from RunLength has to go first, or decoding would stop ahead of the
    // runs.
    runs.pixels.clear();
    // A run's length is one byte, so a row is split into runs of 255 and a remainder: 600 pixels
    // would be 255, 255 and 90. Stopping at zero matters because a zero length byte starts an
    // escape code instead of a run.
    for (int left = side; left > 0; left -= 255) {
        runs.pixels.push_back(std::uint8_t(std::min(left, 255)));
        runs.pixels.push_back(1);
    }
    runs.pixels.push_back(0);
    runs.pixels.push_back(1);
    const std::vector<std::uint8_t> bytes = runs.Encode();
    BitmapPtr bitmap = AdoptBitmap(platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0));
    ASSERT_TRUE(bitmap) << platform::LastBitmapRefusal();
    const platform::PixelView* view = platform::PixelsOfBitmap(bitmap.get());
    EXPECT_EQ(view->width, side);
    EXPECT_EQ(view->height, side);
    // Run-length files are stored bottom-up, so the one encoded row is the last row of the view.
    // Its two ends show that the runs filled the full width, and the black pixel at the top that
    // the rest stayed at index 0.
    EXPECT_EQ(platform::ReadRgb(*view, 0, side - 1), 0xFFFFFFu);
    EXPECT_EQ(platform::ReadRgb(*view, side - 1, side - 1), 0xFFFFFFu);
    EXPECT_EQ(platform::ReadRgb(*view, 0, 0), 0x000000u);

    // A core header of the largest size, read unsigned.
    const std::vector<std::uint8_t> core = CoreHeader(std::uint16_t(side), 2).Encode();
    BitmapPtr wide = AdoptBitmap(platform::LoadBitmapFromMemory(core.data(), core.size(), 0, 0));
    ASSERT_TRUE(wide) << platform::LastBitmapRefusal();
    EXPECT_EQ(platform::PixelsOfBitmap(wide.get())->width, side);
    // CoreHeader fills the picture with index 1, white, so the far corner is white only if both
    // full-width rows were decoded.
    EXPECT_EQ(platform::ReadRgb(*platform::PixelsOfBitmap(wide.get()), side - 1, 1), 0xFFFFFFu);
}

} // namespace
