// Lays out the image sets by direction group and magnifies the sheet.
#include "contact_sheet.h"

#include "archive_writer.h"
#include "image_sets.h"
#include "pose.h"

#include <cstdint>

namespace chargen {

namespace {

// Paints a preview sheet at one pixel per archive pixel and enlarges it as the last step.
// BuildContactSheet sizes the sheet from ColumnLeft and the number of rows, fills it with grass,
// then blits shadow and frame into each cell. The layout constants are therefore in unmagnified
// pixels.
constexpr int kMargin = 8;
constexpr int kCellWidth = kFrameWidth + 4;
constexpr int kGroupGap = 12;
constexpr int kRowHeight = kFrameHeight + 6;

Rgb Grass(int x, int y)
{
    // Hashing the coordinates gives speckle that is identical on every run. v spans -3..3, so
    // green stays within 128..152.
    std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    const int v = int(h % 7) - 3;
    return {std::uint8_t(84 + v * 3), std::uint8_t(140 + v * 4), std::uint8_t(58 + v * 2)};
}

// Draws a stored image with its bottom-left pixel at (left, bottom), as the game's
// actors are anchored, skipping the transparent value.
void Blit(Picture& sheet, const Frame& frame, int left, int bottom)
{
    const std::vector<std::uint16_t> pixels = Encode565(frame);
    // Both ends are inclusive: a frame 48 high with bottom 100 starts at row 53.
    const int top = bottom - (frame.Height() - 1);
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const std::uint16_t p = pixels[std::size_t(y) * frame.Width() + x];
            if (p != kTransparent565 && sheet.Contains(left + x, top + y))
                sheet.Set(left + x, top + y, From565(p));
        }
    }
}

int ColumnLeft(int index)
{
    // The first four poses form group 0, and each following run of kWalkFrames poses forms
    // another, set off by one more gap.
    const int group = index < 4 ? 0 : 1 + (index - 4) / kWalkFrames;
    return kMargin + index * kCellWidth + group * kGroupGap;
}

Picture Magnified(const Picture& small, int scale)
{
    Picture big(small.Width() * scale, small.Height() * scale);
    // Integer division repeats each source pixel scale times both ways, without blending.
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x)
            big.Set(x, y, small.At(x / scale, y / scale));
    return big;
}

} // namespace

Picture BuildContactSheet(const std::vector<std::optional<Frame>>& entries)
{
    std::vector<int> sets{kPlayerImageSet};
    for (int s = 0; s < kImageSetCount; ++s)
        if (s != kPlayerImageSet)
            sets.push_back(s);

    const int width = ColumnLeft(kPosesPerSet - 1) + kCellWidth + kMargin;
    // One row more than there are sets, for the lone shadow.
    const int height = 2 * kMargin + kRowHeight * int(sets.size() + 1);
    Picture sheet(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.Set(x, y, Grass(x, y));

    // Entry numbers start at 1, so entry k sits in slot k - 1; numbers out of range and empty
    // entries both give null.
    const auto entry = [&](int k) -> const Frame* {
        return k >= 1 && k <= int(entries.size()) && entries[k - 1] ? &*entries[k - 1] : nullptr;
    };
    const Frame* shadow = entry(kShadowEntry);
    for (std::size_t row = 0; row < sets.size(); ++row) {
        const int bottom = kMargin + kRowHeight * int(row + 1) - 4;
        for (int index = 0; index < kPosesPerSet; ++index) {
            const Frame* frame = entry(EntryOf(sets[row], index));
            // Drawn before the frame so the figure covers it, and drawn even where the frame is
            // missing, which leaves a bare shadow in that cell.
            if (shadow)
                Blit(sheet, *shadow, ColumnLeft(index), bottom);
            if (frame)
                Blit(sheet, *frame, ColumnLeft(index), bottom);
        }
    }
    if (shadow)
        Blit(sheet, *shadow, ColumnLeft(0), kMargin + kRowHeight * int(sets.size() + 1) - 4);
    return Magnified(sheet, kPreviewScale);
}

} // namespace chargen
