// Opaque-run lists of keyed sources against a pixel-by-pixel reading, and their memory.
#include "platform/ddraw/key_runs.h"

#include <random>

namespace {

using platform::PixelLayout;
using platform::PixelView;
using platform::ddraw::KeyRunTable;
using platform::ddraw::SourceKey;

struct Picture {
    std::vector<std::uint8_t> bytes;
    PixelView view;

    Picture(int w, int h, PixelLayout layout)
    {
        // Rows a little wider than needed, so a read past a row's end would see other rows.
        const std::ptrdiff_t pitch = std::ptrdiff_t(w) * layout.BytesPerPixel() + 8;
        bytes.assign(std::size_t(pitch) * std::size_t(h), 0);
        view = {bytes.data(), w, h, pitch, layout, nullptr};
    }
};

// Runs of random length (some longer than 64 pixels, some ending on a 16- or 64-pixel
// boundary); keyed pixels sometimes carry bits the key ignores.
void Fill(const PixelView& v, const SourceKey& key, std::mt19937& rng)
{
    const std::uint32_t all = v.layout.bitsPerPixel >= 32 ? ~0u : (1u << v.layout.bitsPerPixel) - 1;
    for (int y = 0; y < v.height; ++y) {
        int x = 0;
        while (x < v.width) {
            const int lengths[] = {1, 2, 15, 16, 17, 63, 64, 65, 130};
            const int run = rng() % 2 ? 1 + int(rng() % 20) : lengths[rng() % 9];
            const bool keyed = rng() % 2;
            for (int i = 0; i < run && x < v.width; ++i, ++x) {
                std::uint32_t raw = keyed ? (key.value | (rng() & ~key.mask)) & all : rng() & all;
                if (!keyed && (raw & key.mask) == key.value)
                    raw ^= 1;
                platform::WriteRaw(v, x, y, raw);
            }
        }
    }
}

// The list RunsOf should give, read pixel by pixel.
std::vector<std::uint16_t> ReferenceRuns(const PixelView& v, const SourceKey& key, const RECT& r)
{
    std::vector<std::uint16_t> list;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t countAt = list.size();
        list.push_back(0);
        for (int x = r.left; x < r.right;) {
            if ((platform::ReadRaw(v, x, y) & key.mask) == key.value) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < r.right && (platform::ReadRaw(v, x, y) & key.mask) != key.value)
                ++x;
            list.push_back(std::uint16_t(start - r.left));
            list.push_back(std::uint16_t(x - start));
            ++list[countAt];
        }
    }
    return list;
}

std::vector<std::uint16_t> Copied(const std::uint16_t* list, const RECT& r)
{
    std::vector<std::uint16_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint16_t n = *list++;
        out.push_back(n);
        out.insert(out.end(), list, list + 2 * n);
        list += 2 * n;
    }
    return out;
}

struct LayoutCase {
    const char* name;
    PixelLayout layout;
    std::uint32_t significant;
};

const LayoutCase kLayouts[] = {
    {"indexed8", PixelLayout::Indexed8(), 0xFF},     {"rgb565", PixelLayout::Rgb565(), 0xFFFF},
    {"rgb555", PixelLayout::Rgb555(), 0x7FFF},       {"rgb888", PixelLayout::Rgb888(), 0xFFFFFF},
    {"xrgb8888", PixelLayout::Xrgb8888(), 0xFFFFFF},
};

TEST(KeyRuns, ListsMatchThePixelsInEveryLayout)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(77);
        Picture picture(300, 40, c.layout);
        const SourceKey key{std::uint32_t(rng()) & c.significant, c.significant};
        Fill(picture.view, key, rng);
        KeyRunTable table;
        std::vector<RECT> rects = {{0, 0, 300, 40}, {0, 0, 64, 1}, {16, 3, 80, 9}, {299, 0, 300, 40}, {1, 5, 2, 6}};
        for (int i = 0; i < 200; ++i) {
            const int l = int(rng() % 300), t = int(rng() % 40);
            rects.push_back({l, t, l + 1 + int(rng() % (300 - l)), t + 1 + int(rng() % (40 - t))});
        }
        // Twice over: the second round reads the kept lists.
        for (int round = 0; round < 2; ++round)
            for (const RECT& r : rects)
                ASSERT_EQ(Copied(table.RunsOf(picture.view, key, r), r), ReferenceRuns(picture.view, key, r))
                    << "round " << round << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(KeyRuns, NewPixelsAndKeysAreSeen)
{
    std::mt19937 rng(5);
    Picture picture(100, 10, PixelLayout::Rgb565());
    SourceKey key{0, 0xFFFF};
    Fill(picture.view, key, rng);
    KeyRunTable table;
    const RECT r{3, 1, 97, 9};
    ASSERT_EQ(Copied(table.RunsOf(picture.view, key, r), r), ReferenceRuns(picture.view, key, r));
    Fill(picture.view, key, rng);
    table.Invalidate();
    EXPECT_EQ(Copied(table.RunsOf(picture.view, key, r), r), ReferenceRuns(picture.view, key, r));
    key.value = std::uint32_t(platform::ReadRaw(picture.view, 50, 5));
    EXPECT_EQ(Copied(table.RunsOf(picture.view, key, r), r), ReferenceRuns(picture.view, key, r));
}

// A sheet's lists stay smaller than one byte per pixel would be, however many rectangles
// (a scrolling screen's clipped tiles) are asked for; lists asked for after a fresh start
// are still right.
TEST(KeyRuns, HeldMemoryStaysBounded)
{
    std::mt19937 rng(9);
    Picture sheet(640, 480, PixelLayout::Rgb565());
    const SourceKey key{0, 0xFFFF};
    Fill(sheet.view, key, rng);
    KeyRunTable table;
    for (int i = 0; i < 20000; ++i) {
        const int l = int(rng() % 600), t = int(rng() % 440);
        const RECT r{l, t, l + 1 + int(rng() % 40), t + 1 + int(rng() % 40)};
        const std::uint16_t* list = table.RunsOf(sheet.view, key, r);
        if (i % 1000 == 0) {
            ASSERT_EQ(Copied(list, r), ReferenceRuns(sheet.view, key, r)) << "rectangle " << i;
        }
    }
    EXPECT_LT(table.HeldBytes(), std::size_t(640 * 480));
}

} // namespace
