// The BMP reader beside SDL_LoadBMP, which the game's loader used before it: over a table of
// generated bitmaps of every layout both read, the reader's rows are the DIB rows the old
// loader made from SDL's surface, byte for byte, and its colour table is SDL's. Where the two
// differ on purpose, a case here pins what the reader does instead.
#include "files/bmp_reader.h"

#include "files/byte_order.h"
#include "files/image.h"
#include "support/bmp_raw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using fixture::RawBmpFile;
using fixture::RunLengthStream;
using orvo_image::BmpLayout;
using orvo_image::DecodedBmp;

struct Generated {
    std::string name;
    std::vector<std::uint8_t> file;
};

// The same picture behind a longer info header: masks of a BI_BITFIELDS picture move inside
// it, and the table and pixels move back.
std::vector<std::uint8_t> Lengthened(const std::vector<std::uint8_t>& shorter, std::uint32_t headerSize)
{
    const bool masked = orvo_files::LoadLe32(shorter.data() + 30) == 3;
    const auto at = std::ptrdiff_t(14 + 40 + (masked ? 12 : 0));
    const std::size_t extra = headerSize - std::size_t(at - 14);
    std::vector<std::uint8_t> file(shorter.begin(), shorter.begin() + at);
    file.resize(file.size() + extra, 0);
    file.insert(file.end(), shorter.begin() + at, shorter.end());
    orvo_files::StoreLe32(file.data() + 2, std::uint32_t(file.size()));
    orvo_files::StoreLe32(file.data() + 10, orvo_files::LoadLe32(file.data() + 10) + std::uint32_t(extra));
    orvo_files::StoreLe32(file.data() + 14, headerSize);
    return file;
}

// A stream that stays inside the picture, which is where both readers agree: runs, literals,
// moves and ends of line at random, sometimes an early end mark.
std::vector<std::uint8_t> RandomRunLengths(std::mt19937& random, int width, int height, bool fourBits, int colours)
{
    RunLengthStream stream(fourBits);
    auto index = [&] { return std::uint8_t(random() % std::uint32_t(colours)); };
    int x = 0, row = 0;
    while (row < height) {
        const int room = width - x;
        switch (random() % 8) {
        case 0:
        case 1:
        case 2:
            if (room > 0) {
                const int n = 1 + int(random() % std::uint32_t(std::min(room, 255)));
                stream.Run(n, fourBits ? std::uint8_t(index() << 4 | index()) : index());
                x += n;
            }
            break;
        case 3:
        case 4:
            if (room >= 3) {
                std::vector<std::uint8_t> literal(std::size_t(3 + random() % std::uint32_t(std::min(room, 255) - 2)));
                for (std::uint8_t& i : literal)
                    i = index();
                stream.Literal(literal);
                x += int(literal.size());
            }
            break;
        case 5: {
            const int right = int(random() % std::uint32_t(room + 1));
            const int up = int(random() % std::uint32_t(height - row));
            stream.Delta(right, up);
            x += right;
            row += up;
            break;
        }
        case 6:
            if (random() % 16 == 0) {
                row = height;
                break;
            }
            [[fallthrough]];
        default:
            stream.EndOfLine();
            x = 0;
            ++row;
            break;
        }
    }
    stream.EndOfBitmap();
    return stream.Bytes();
}

std::vector<Generated> GeneratedBitmaps()
{
    std::mt19937 random(20);
    std::vector<Generated> table;
    auto randomPalette = [&](int entries) {
        std::vector<std::uint32_t> palette(static_cast<std::size_t>(entries));
        for (std::uint32_t& colour : palette)
            colour = random() & 0xFFFFFF;
        return palette;
    };
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (int width : {1, 2, 3, 5, 7, 8, 9, 17, 33})
            for (int height : {1, 3})
                for (bool topDown : {false, true})
                    // Palettised: a full counted table, an uncounted one, a short one.
                    for (int kind = 0; kind < (bits <= 8 ? 3 : 1); ++kind) {
                        BmpLayout layout;
                        layout.bitCount = bits;
                        layout.topDown = topDown;
                        layout.countColours = kind != 1;
                        const int entries = bits > 8 ? 0 : kind == 2 ? std::max(1, (1 << bits) / 3) : 1 << bits;
                        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
                        for (std::uint32_t& p : pixels)
                            p = bits <= 8 ? random() % std::uint32_t(entries) : std::uint32_t(random());
                        const std::string name = std::to_string(bits) + " bits, " + std::to_string(width) + " x " +
                                                 std::to_string(height) + (topDown ? ", top-down" : "") +
                                                 (kind == 1   ? ", uncounted table"
                                                  : kind == 2 ? ", short table"
                                                              : "");
                        table.push_back(
                            {name, orvo_image::EncodeBmp(width, height, pixels, randomPalette(entries), layout)});
                    }
    // The masks SDL has pixel formats for: the display's 16-bit layouts and x-r-g-b.
    const std::array<std::uint32_t, 3> masks[] = {
        {0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}, {0xFF0000, 0x00FF00, 0x0000FF}};
    for (const auto& m : masks)
        for (int width : {1, 3, 6})
            for (bool topDown : {false, true}) {
                BmpLayout layout;
                layout.bitCount = m[0] > 0xFFFF ? 32 : 16;
                layout.topDown = topDown;
                layout.bitfields = true;
                layout.masks = m;
                std::vector<std::uint32_t> pixels(std::size_t(width) * 2);
                for (std::uint32_t& p : pixels)
                    p = std::uint32_t(random());
                table.push_back({"masks " + std::to_string(m[0]) + ", " + std::to_string(width) + " x 2" +
                                     (topDown ? ", top-down" : ""),
                                 orvo_image::EncodeBmp(width, 2, pixels, {}, layout)});
            }
    // Longer headers of some of the above.
    const std::size_t plain = table.size();
    for (std::size_t i = 0; i < plain; i += 7)
        for (std::uint32_t headerSize : {52u, 56u, 108u, 124u})
            table.push_back({table[i].name + ", " + std::to_string(headerSize) + "-byte header",
                             Lengthened(table[i].file, headerSize)});
    // Core headers: no count, three-byte table entries, sizes unsigned.
    for (int bits : {1, 4, 8, 24})
        for (int width : {1, 3, 9}) {
            RawBmpFile core;
            core.headerSize = 12;
            core.width = width;
            core.height = 2;
            core.bitCount = std::uint16_t(bits);
            if (bits <= 8)
                core.palette = randomPalette(1 << bits);
            const std::size_t stride = std::size_t((width * bits + 31) / 32 * 4);
            core.pixels.resize(stride * 2);
            for (std::size_t row = 0; row < 2; ++row)
                for (std::size_t b = 0; b < std::size_t((width * bits + 7) / 8); ++b)
                    core.pixels[row * stride + b] = std::uint8_t(random());
            table.push_back(
                {"core header, " + std::to_string(bits) + " bits, " + std::to_string(width) + " wide", core.Encode()});
        }
    // Run lengths, with full and short tables.
    for (bool fourBits : {false, true})
        for (int width : {1, 2, 3, 7, 16, 33})
            for (int height : {1, 2, 5})
                for (int colours : {fourBits ? 16 : 256, 5}) {
                    RawBmpFile runs;
                    runs.width = width;
                    runs.height = height;
                    runs.bitCount = fourBits ? 4 : 8;
                    runs.compression = fourBits ? 2 : 1;
                    runs.palette = randomPalette(colours);
                    runs.pixels = RandomRunLengths(random, width, height, fourBits, colours);
                    table.push_back({std::string(fourBits ? "RLE4, " : "RLE8, ") + std::to_string(width) + " x " +
                                         std::to_string(height) + ", " + std::to_string(colours) + " colours",
                                     runs.Encode()});
                }
    return table;
}

struct SurfaceCloser {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

SDL_Surface* LoadWithSdl(const std::vector<std::uint8_t>& file)
{
    return SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
}

// What the old loader made of SDL's surface, checked against the reader's picture: palettised
// surfaces kept their indices and table, 16-bit ones their masks and colour bits, 24-bit ones
// their triples, 32-bit ones became 0x00RRGGBB words.
void ExpectSameAsSdl(const SDL_Surface& surface, const DecodedBmp& picture)
{
    ASSERT_EQ(picture.width, surface.w);
    ASSERT_EQ(picture.height, surface.h);
    const SDL_PixelFormat& format = *surface.format;
    const int bits = format.palette ? 8 : format.BytesPerPixel * 8;
    ASSERT_EQ(picture.bitCount, bits);
    if (bits == 16) {
        EXPECT_EQ(picture.masks, (std::array<std::uint32_t, 3>{format.Rmask, format.Gmask, format.Bmask}));
    }
    if (format.palette) {
        // SDL reads a whole 256-entry table for an uncounted 1- or 4-bit picture, running on
        // into the pixels; the entries the indices can reach are the same.
        ASSERT_LE(picture.colours, format.palette->ncolors);
        for (int i = 0; i < picture.colours; ++i) {
            const SDL_Color& c = format.palette->colors[i];
            EXPECT_EQ(picture.palette[std::size_t(i)], std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b)
                << "entry " << i;
        }
    }
    const std::uint32_t colourBits = format.Rmask | format.Gmask | format.Bmask;
    for (int y = 0; y < surface.h; ++y) {
        const auto* in = static_cast<const std::uint8_t*>(surface.pixels) + std::ptrdiff_t(y) * surface.pitch;
        const std::uint8_t* out = picture.Row(y);
        for (int x = 0; x < surface.w; ++x) {
            std::uint32_t expected = 0, got = 0;
            switch (bits) {
            case 8:
                expected = in[x];
                got = out[x];
                break;
            case 16:
                expected = orvo_files::LoadLe16(in + 2 * x) & colourBits;
                got = orvo_files::LoadLe16(out + 2 * x);
                break;
            case 24:
                expected = in[3 * x] | in[3 * x + 1] << 8 | in[3 * x + 2] << 16;
                got = out[3 * x] | out[3 * x + 1] << 8 | out[3 * x + 2] << 16;
                break;
            default: {
                std::uint8_t r = 0, g = 0, b = 0;
                SDL_GetRGB(orvo_files::LoadLe32(in + 4 * x), &format, &r, &g, &b);
                expected = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
                got = orvo_files::LoadLe32(out + 4 * x);
                break;
            }
            }
            ASSERT_EQ(got, expected) << "pixel " << x << ", " << y;
        }
    }
}

TEST(BmpSdlAgreement, EveryLayoutBothReadGivesTheOldLoadersPixels)
{
    const std::vector<Generated> table = GeneratedBitmaps();
    for (const Generated& g : table) {
        SCOPED_TRACE(g.name);
        std::unique_ptr<SDL_Surface, SurfaceCloser> surface(LoadWithSdl(g.file));
        ASSERT_TRUE(surface) << SDL_GetError();
        ASSERT_FALSE(SDL_MUSTLOCK(surface.get()));
        const DecodedBmp picture = orvo_image::DecodeBmp(g.file);
        ASSERT_TRUE(picture) << picture.refusal;
        ExpectSameAsSdl(*surface, picture);
        // And as a resource, whose pixels the reader finds by itself.
        const DecodedBmp resource = orvo_image::DecodeBmpResource(std::span(g.file).subspan(14));
        ASSERT_TRUE(resource) << resource.refusal;
        EXPECT_EQ(resource.pixels, picture.pixels);
    }
}

// Where the reader departs from SDL on purpose. SDL writes a run-length run past a row's end
// on into the row below it in the picture (and drops it only below the bottom row); the
// reader drops the rest of the run, so one stray run cannot smear a row over its neighbour.
// Cut-short streams, literal runs without their pad byte and uncompressed indices past the
// table are refused by both; indices past the table in a run-length stream are refused by
// the reader where SDL keeps them and shows the entry as black.
TEST(BmpSdlAgreement, DeliberateDifferences)
{
    RawBmpFile smear;
    smear.width = 3;
    smear.height = 2;
    smear.compression = 1;
    smear.palette = {0x000000, 0xFFFFFF};
    smear.pixels = RunLengthStream(false).EndOfLine().Run(6, 1).EndOfBitmap().Bytes();
    const std::vector<std::uint8_t> file = smear.Encode();
    std::unique_ptr<SDL_Surface, SurfaceCloser> surface(LoadWithSdl(file));
    ASSERT_TRUE(surface);
    const auto* bottom = static_cast<const std::uint8_t*>(surface->pixels) + surface->pitch;
    EXPECT_EQ(bottom[0], 1) << "SDL no longer carries the run onto the row below";
    const DecodedBmp picture = orvo_image::DecodeBmp(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::vector<std::uint8_t>(picture.Row(0), picture.Row(0) + 3), (std::vector<std::uint8_t>{1, 1, 1}));
    EXPECT_EQ(std::vector<std::uint8_t>(picture.Row(1), picture.Row(1) + 3), (std::vector<std::uint8_t>{0, 0, 0}));

    RawBmpFile pastTable = smear;
    pastTable.pixels = RunLengthStream(false).Run(3, 7).EndOfBitmap().Bytes();
    const std::vector<std::uint8_t> past = pastTable.Encode();
    std::unique_ptr<SDL_Surface, SurfaceCloser> kept(LoadWithSdl(past));
    EXPECT_TRUE(kept) << "SDL now refuses run-length indices past the table too";
    EXPECT_EQ(orvo_image::DecodeBmp(past).refusal, "a pixel's colour index is past the colour table");
}

} // namespace
