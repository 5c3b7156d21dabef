// The BMP reader on its own: run-length streams with every escape, what happens at a run past
// a row or the picture and at a stream cut short, core and long headers, colour tables, the
// resource form, and the depth each file's pixels come out as.
#include "files/bmp_reader.h"

#include "files/image.h"
#include "support/bmp_raw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixture::RawBmpFile;
using fixture::RunLengthStream;
using orvo_image::BmpLayout;
using orvo_image::DecodeBmp;
using orvo_image::DecodeBmpResource;
using orvo_image::DecodedBmp;

using Rows = std::vector<std::vector<std::uint8_t>>; // top row first

// Copies only the width of each row and leaves out the stride's padding, which the run-length test
// checks on its own.
Rows IndicesOf(const DecodedBmp& picture)
{
    Rows rows;
    for (int y = 0; y < picture.height; ++y)
        rows.emplace_back(picture.Row(y), picture.Row(y) + picture.width);
    return rows;
}

// Entry i is the grey 40 * i, so entries 0 to 3 are 0x000000, 0x282828, 0x505050 and 0x787878.
// With the default of four colours, 3 is the highest index a stream may place in the picture.
RawBmpFile RunLengthFile(int width, int height, bool fourBits, const RunLengthStream& stream, int colours = 4)
{
    RawBmpFile file;
    file.width = width;
    file.height = height;
    file.bitCount = fourBits ? 4 : 8;
    file.compression = fourBits ? 2 : 1;
    for (int i = 0; i < colours; ++i)
        file.palette.push_back(0x010101u * std::uint32_t(40 * i));
    file.pixels = stream.Bytes();
    return file;
}

// The stream is written as the file stores it, bottom row first, while expected lists the top row
// first, so the two read in opposite order.
struct RunLengthCase {
    const char* name;
    int width, height;
    bool fourBits;
    RunLengthStream stream;
    Rows expected;
};

std::vector<RunLengthCase> RunLengthCases()
{
    using S = RunLengthStream;
    // The third case traced, on a 4 x 3 picture: the run puts a 1 at x = 0 of the bottom row and
    // leaves the position at x = 1; the move of 2 right and 1 up brings it to x = 3 of the middle
    // row, where the 2 lands. Pixels that are skipped stay 0.
    return {
        {"runs, then a literal, row by row",
         4,
         2,
         false,
         S(false).Run(2, 1).Run(2, 2).EndOfLine().Literal({3, 1, 2}).Run(1, 1).EndOfBitmap(),
         {{3, 1, 2, 1}, {1, 1, 2, 2}}},
        {"an odd literal is padded",
         5,
         1,
         false,
         S(false).Literal({1, 2, 3}).Run(2, 3).EndOfBitmap(),
         {{1, 2, 3, 3, 3}}},
        {"a move right and up",
         4,
         3,
         false,
         S(false).Run(1, 1).Delta(2, 1).Run(1, 2).EndOfBitmap(),
         {{0, 0, 0, 0}, {0, 0, 0, 2}, {1, 0, 0, 0}}},
        {"the end mark early leaves index 0", 3, 2, false, S(false).Run(1, 3).EndOfBitmap(), {{0, 0, 0}, {3, 0, 0}}},
        {"nibble runs alternate", 5, 1, true, S(true).Run(5, 0x12).EndOfBitmap(), {{1, 2, 1, 2, 1}}},
        {"nibble literals, padded at three bytes",
         7,
         1,
         true,
         S(true).Literal({3, 2, 1, 0, 1}).Run(2, 0x33).EndOfBitmap(),
         {{3, 2, 1, 0, 1, 3, 3}}},
        {"nibble literals, no pad at two bytes",
         4,
         1,
         true,
         S(true).Literal({1, 2, 3, 1}).EndOfBitmap(),
         {{1, 2, 3, 1}}},
        // A run past the row's end is dropped there, never carried onto the next row.
        {"a run past the bottom row's end",
         3,
         2,
         false,
         S(false).Run(5, 1).EndOfLine().Run(1, 2).EndOfBitmap(),
         {{2, 0, 0}, {1, 1, 1}}},
        {"a run past the top row's end",
         3,
         2,
         false,
         S(false).EndOfLine().Run(7, 1).EndOfBitmap(),
         {{1, 1, 1}, {0, 0, 0}}},
        {"a literal past the row's end", 2, 1, false, S(false).Literal({1, 2, 3}).EndOfBitmap(), {{1, 2}}},
        {"a nibble run past the row's end", 3, 2, true, S(true).Run(8, 0x12).EndOfBitmap(), {{0, 0, 0}, {1, 2, 1}}},
        {"a move past the right edge drops the row's rest",
         3,
         2,
         false,
         S(false).Delta(200, 0).Run(3, 1).EndOfLine().Run(1, 2).EndOfBitmap(),
         {{2, 0, 0}, {0, 0, 0}}},
        {"moves past the top drop everything after",
         2,
         2,
         false,
         S(false).Delta(0, 200).Delta(0, 200).Run(2, 1).EndOfLine().Run(2, 1).EndOfBitmap(),
         {{0, 0}, {0, 0}}},
        {"ends of line past the top", 2, 1, false, S(false).EndOfLine().EndOfLine().Run(2, 1).EndOfBitmap(), {{0, 0}}},
        {"long runs past the row", 2, 1, false, S(false).Run(255, 1).Run(255, 2).Run(255, 3).EndOfBitmap(), {{1, 1}}},
    };
}

TEST(BmpReader, RunLengthStreamsWithEveryEscape)
{
    for (const RunLengthCase& c : RunLengthCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = RunLengthFile(c.width, c.height, c.fourBits, c.stream).Encode();
        const DecodedBmp picture = DecodeBmp(bytes);
        ASSERT_TRUE(picture) << picture.refusal;
        // Four-bit streams come out as one byte per pixel too, so IndicesOf can read both kinds
        // the same way.
        EXPECT_EQ(picture.bitCount, 8);
        EXPECT_EQ(picture.colours, 4);
        EXPECT_EQ(IndicesOf(picture), c.expected);
        // Rows are padded to four bytes with zeros, as a DIB's.
        for (int y = 0; y < picture.height; ++y)
            for (std::size_t x = std::size_t(picture.width); x < picture.stride; ++x)
                EXPECT_EQ(picture.Row(y)[x], 0) << "padding of row " << y;
    }
}

// Every stream above cut anywhere before its end mark is refused, and the cuts run no read or
// write off either end (the sanitizer build watches).
TEST(BmpReader, RunLengthStreamsCutShortAreRefusedWhereverTheyAreCut)
{
    for (const RunLengthCase& c : RunLengthCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> whole = RunLengthFile(c.width, c.height, c.fourBits, c.stream).Encode();
        // The stream is the last thing in the file, so cutting from the end leaves the header and
        // table whole. The cuts go from one byte, which halves the two-byte end mark, to the
        // entire stream.
        for (std::size_t cut = 1; cut <= c.stream.Bytes().size(); ++cut) {
            const std::vector<std::uint8_t> part(whole.begin(), whole.end() - std::ptrdiff_t(cut));
            const DecodedBmp picture = DecodeBmp(part);
            EXPECT_FALSE(picture) << cut << " bytes off";
            EXPECT_EQ(picture.refusal, "the run-length pixels end before their end-of-bitmap mark")
                << cut << " bytes off";
            // A refusal must not hand over the rows decoded so far.
            EXPECT_TRUE(picture.pixels.empty());
        }
    }
    // A literal without its pad byte is cut short too, even when the picture is full.
    RunLengthStream noPad(false);
    // Three bytes are an odd count, so the literal ends in a pad byte, and with no end mark after
    // it that pad is the file's last byte, the one pop_back takes.
    noPad.Literal({1, 2, 3});
    std::vector<std::uint8_t> bytes = RunLengthFile(3, 1, false, noPad).Encode();
    bytes.pop_back();
    EXPECT_FALSE(DecodeBmp(bytes));
}

TEST(BmpReader, IndicesPastTheColourTableAreRefusedWhereverTheyLand)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        bool taken;
    };
    // Makes a 3 x 1 picture whose middle pixel has the index under test, over a table of the given
    // number of entries. The outer pixels are 0, which is valid in each table here, so only the
    // middle one can cause a refusal.
    const auto packed = [](int bits, int colours, std::uint32_t index) {
        BmpLayout layout;
        layout.bitCount = bits;
        return orvo_image::EncodeBmp(3, 1, {0, index, 0}, std::vector<std::uint32_t>(std::size_t(colours), 0x123456),
                                     layout);
    };
    using S = RunLengthStream;
    // The bound is the table's real length, not what the depth could hold: a table of 6 takes 5
    // and refuses 6, though 8 bits reach 255. The run-length files have 4 entries, so 4 is the
    // first index refused; in the nibble run 0x14 the high 1 passes and the low 4 does not.
    const Case cases[] = {
        {"8 bits, last entry", packed(8, 6, 5), true},
        {"8 bits, one past", packed(8, 6, 6), false},
        {"4 bits, one past", packed(4, 3, 3), false},
        {"1 bit, one past", packed(1, 1, 1), false},
        {"run lengths, one past", RunLengthFile(2, 1, false, S(false).Run(1, 4).EndOfBitmap()).Encode(), false},
        {"run lengths, a literal", RunLengthFile(3, 1, false, S(false).Literal({0, 9, 0}).EndOfBitmap()).Encode(),
         false},
        {"nibbles, the low one past", RunLengthFile(2, 1, true, S(true).Run(2, 0x14).EndOfBitmap()).Encode(), false},
        // Pixels that land nowhere are never looked up.
        {"run lengths, past the row", RunLengthFile(1, 1, false, S(false).Run(1, 1).Run(1, 9).EndOfBitmap()).Encode(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedBmp picture = DecodeBmp(c.file);
        EXPECT_EQ(bool(picture), c.taken) << picture.refusal;
        if (!c.taken) {
            EXPECT_EQ(picture.refusal, "a pixel's colour index is past the colour table");
        }
    }
}

TEST(BmpReader, CoreAndLongerHeadersGiveTheSamePicture)
{
    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // 3 x 2, indices 1 2 3 over 3 0 1, stored bottom-up.
    const std::vector<std::uint8_t> rows8 = {3, 0, 1, 0, 1, 2, 3, 0};
    const Rows expected = {{1, 2, 3}, {3, 0, 1}};
    // 12 is the core header, which has 16-bit sizes and three-byte table entries. The others start
    // with the fields of the 40-byte header and add to them, so the place of the table depends on
    // the header's size.
    for (std::uint32_t headerSize : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        SCOPED_TRACE(headerSize);
        RawBmpFile file;
        file.headerSize = headerSize;
        file.width = 3;
        file.height = 2;
        file.bitCount = 8;
        file.palette = palette;
        // The core header has no count: its table is all 256 entries.
        if (headerSize == 12)
            file.palette.resize(256, 0xABCDEF);
        file.pixels = rows8;
        const DecodedBmp picture = DecodeBmp(file.Encode());
        ASSERT_TRUE(picture) << picture.refusal;
        EXPECT_EQ(IndicesOf(picture), expected);
        // Just the four real colours are compared, since the core file's table is filled up with
        // 0xABCDEF.
        for (std::size_t i = 0; i < palette.size(); ++i)
            EXPECT_EQ(picture.palette[i], palette[i]) << "entry " << i;
        EXPECT_EQ(picture.colours, headerSize == 12 ? 256 : 4);
    }
    // A 24-bit core picture: triples, no table.
    RawBmpFile triples;
    triples.headerSize = 12;
    triples.width = 1;
    triples.bitCount = 24;
    // One pixel as blue, green, red, then a byte of row padding. The reader must keep that order
    // and not swap it to red first.
    triples.pixels = {0x30, 0x20, 0x10, 0};
    const DecodedBmp picture = DecodeBmp(triples.Encode());
    ASSERT_TRUE(picture) << picture.refusal;
    EXPECT_EQ(picture.bitCount, 24);
    EXPECT_EQ(std::vector<std::uint8_t>(picture.Row(0), picture.Row(0) + 3),
              (std::vector<std::uint8_t>{0x30, 0x20, 0x10}));
    // Headers that stop before the colour count are not read.
    RawBmpFile shortened = triples;
    // The colour count lies at offset 32 of the 40-byte header, beyond the 20 bytes declared here.
    shortened.headerSize = 20;
    EXPECT_EQ(DecodeBmp(shortened.Encode()).refusal, "a bitmap header of 20 bytes is not one we read");
}

TEST(BmpReader, ColourTablesCountedUncountedAndShort)
{
    struct Case {
        const char* name;
        int bits;
        int entries;
        bool counted;
        int colours; // what the reader takes as the table
    };
    const Case cases[] = {
        {"8 bits, full and counted", 8, 256, true, 256},
        {"8 bits, short", 8, 6, true, 6},
        {"8 bits, uncounted", 8, 256, false, 256},
        {"4 bits, uncounted", 4, 16, false, 16},
        {"4 bits, short", 4, 3, true, 3},
        {"1 bit, uncounted", 1, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpLayout layout;
        layout.bitCount = c.bits;
        // Without a count the reader falls back to the full table for the depth, 2 to the power of
        // the bit count: 256, 16 or 2 entries.
        layout.countColours = c.counted;
        std::vector<std::uint32_t> palette;
        // Starting from i + 1 makes entry 0 the colour 0x010203 and not black, and the mask drops
        // what runs past 24 bits. None of the entries comes out as 0, so each can be told from the
        // empty ones checked below.
        for (int i = 0; i < c.entries; ++i)
            palette.push_back(0x10203u * std::uint32_t(i + 1) & 0xFFFFFF);
        const std::vector<std::uint8_t> file =
            orvo_image::EncodeBmp(2, 1, {0, std::uint32_t(c.entries - 1)}, palette, layout);
        const DecodedBmp picture = DecodeBmp(file);
        ASSERT_TRUE(picture) << picture.refusal;
        EXPECT_EQ(picture.colours, c.colours);
        EXPECT_EQ(picture.Row(0)[1], c.entries - 1);
        // The decoded palette has 256 slots whatever the table's length, and the ones past the
        // table must read 0, for instance 6 to 255 in the second case.
        for (std::size_t i = 0; i < 256; ++i)
            EXPECT_EQ(picture.palette[i], i < palette.size() ? palette[i] : 0u) << "entry " << i;
    }
}

// The depth and masks of the DIB the game makes: palettised pictures become 8-bit, the
// display's own 16-bit layouts stay, every other mask widens to 32 bits; bits that are no
// colour (the top bit of 5-5-5, a 32-bit picture's fourth byte) are cleared.
TEST(BmpReader, EachLayoutComesOutAtTheDepthTheGameKeeps)
{
    struct Case {
        const char* name;
        int bits;
        bool bitfields;
        std::array<std::uint32_t, 3> masks;
        std::uint32_t word;
        int bitCount;
        std::array<std::uint32_t, 3> outMasks;
        std::uint32_t out;
    };
    const std::array<std::uint32_t, 3> xrgb{0xFF0000, 0x00FF00, 0x0000FF};
    const std::array<std::uint32_t, 3> rgb555{0x7C00, 0x03E0, 0x001F}, rgb565{0xF800, 0x07E0, 0x001F};
    // In the 4-4-4 case 0xF1F0 holds red 1, green 15 and blue 0 under a top nibble that no mask
    // covers; each nibble is doubled, giving 0x11FF00. In the last case red is the low byte 0x12
    // and blue the third, 0x56, so the channels are reordered to 0x123456 and 0xAA is dropped.
    const Case cases[] = {
        {"16 bits, no masks", 16, false, {}, 0xFC00, 16, rgb555, 0x7C00},
        {"16 bits, 5-5-5 masks", 16, true, rgb555, 0x8001, 16, rgb555, 0x0001},
        {"16 bits, 5-6-5 masks", 16, true, rgb565, 0xF801, 16, rgb565, 0xF801},
        {"16 bits, 4-4-4 masks", 16, true, {0x0F00, 0x00F0, 0x000F}, 0xF1F0, 32, xrgb, 0x11FF00},
        {"24 bits", 24, false, {}, 0x123456, 24, xrgb, 0x123456},
        {"32 bits, no masks", 32, false, {}, 0xFF123456, 32, xrgb, 0x123456},
        {"32 bits, x-r-g-b masks", 32, true, xrgb, 0xFF123456, 32, xrgb, 0x123456},
        {"32 bits, blue high", 32, true, {0x0000FF, 0x00FF00, 0xFF0000}, 0xAA563412, 32, xrgb, 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpLayout layout;
        layout.bitCount = c.bits;
        layout.bitfields = c.bitfields;
        layout.masks = c.masks;
        const std::vector<std::uint8_t> file = orvo_image::EncodeBmp(1, 1, {c.word}, {}, layout);
        const DecodedBmp picture = DecodeBmp(file);
        ASSERT_TRUE(picture) << picture.refusal;
        EXPECT_EQ(picture.bitCount, c.bitCount);
        EXPECT_EQ(picture.masks, c.outMasks);
        std::uint32_t word = 0;
        // Puts the pixel's bytes together low byte first, two, three or four of them by depth, so
        // one comparison serves for all depths.
        for (int b = 0; b < picture.BytesPerPixel(); ++b)
            word |= std::uint32_t(picture.Row(0)[b]) << (8 * b);
        EXPECT_EQ(word, c.out);
        EXPECT_EQ(picture.stride, std::size_t(4));
    }
}

// A resource is the file without its file header; the reader finds the pixels past the
// header, the masks and the table, whatever the file header said.
TEST(BmpReader, TheResourceFormIsTheSamePicture)
{
    std::vector<std::vector<std::uint8_t>> files;
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (bool counted : {true, false}) {
            BmpLayout layout;
            layout.bitCount = bits;
            layout.countColours = counted;
            std::vector<std::uint32_t> palette;
            // Depths up to 8 bits get a full table of 2, 16 or 256 entries, so leaving out the
            // count does not change the table size the reader must assume.
            if (bits <= 8)
                palette.assign(std::size_t(1) << bits, 0x445566);
            // Only 0 and 1 are used as pixel values, since one bit holds nothing larger; the same
            // six pixels then fit each depth.
            files.push_back(orvo_image::EncodeBmp(3, 2, {1, 0, 1, 0, 1, 1}, palette, layout));
        }
    BmpLayout masked;
    masked.bitCount = 16;
    masked.bitfields = true;
    masked.masks = {0xF800, 0x07E0, 0x001F};
    files.push_back(orvo_image::EncodeBmp(2, 1, {0xF800, 0x001F}, {}, masked));
    RawBmpFile core;
    core.headerSize = 12;
    core.bitCount = 4;
    // A core header has no count, so the table must hold all 16 entries of a 4-bit picture.
    core.palette.assign(16, 0x778899);
    core.pixels = {0x50, 0, 0, 0};
    files.push_back(core.Encode());
    files.push_back(
        RunLengthFile(4, 2, false, RunLengthStream(false).Run(3, 2).EndOfLine().Run(4, 1).EndOfBitmap()).Encode());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::uint8_t>& file = files[i];
        const DecodedBmp whole = DecodeBmp(file);
        ASSERT_TRUE(whole) << whole.refusal;
        // The BMP file header is 14 bytes and holds the pixel offset, so the resource reader has
        // to work that position out itself.
        const DecodedBmp resource = DecodeBmpResource(std::span(file).subspan(14));
        ASSERT_TRUE(resource) << resource.refusal;
        EXPECT_EQ(resource.bitCount, whole.bitCount);
        EXPECT_EQ(resource.pixels, whole.pixels);
        EXPECT_EQ(resource.palette, whole.palette);
    }
    // Three bytes do not even hold the four-byte header size, so the reader must refuse before it
    // reads that field.
    EXPECT_EQ(DecodeBmpResource(std::span(files[0]).subspan(14, 3)).refusal, "not a bitmap resource");
}

} // namespace
