// libFuzzer target: outside bytes through the archive reader, then every pixel of every image,
// then every image in both display layouts drawn across the screen's edges.
#include "platform/rtl/binary_file.h"
#include "platform/win/sysutils.h"
#include "world/TileData.h"

#include "world_rig.h"

#include <climits>
#include <cstdint>

namespace {

// Every image must keep the promise the drawing code relies on: W and H agree with the
// header and all W x H pixels are there to read.
void WalkImages(const TImageSlots& slots, bool keepAsStored)
{
    for (const auto& image : slots) {
        if (!image)
            continue;
        if (!image->HasBlock()) {
            if (image->DataSize() != 0 || !image->Pixels().empty())
                __builtin_trap();
            continue;
        }
        const std::uint64_t width = image->Width(), height = image->Height();
        if (width != image->MaxX() + 1u || height != image->MaxY() + 1u)
            __builtin_trap();
        if (image->Pixels().size() != width * height || 4 + 2 * width * height > image->DataSize())
            __builtin_trap();
        // Row by row, as DrawImage walks them; the sanitizer checks each read.
        const std::uint16_t* row = image->Pixels().data();
        std::uint16_t seen = 0;
        for (std::uint64_t y = 0; y < height; ++y, row += width) {
            for (std::uint64_t x = 0; x < width; ++x)
                seen |= row[x];
        }
        if (!keepAsStored && (seen & 0x8000))
            __builtin_trap();
    }
}

// The images as the world holds them, converted for each display and drawn half off every
// edge and corner, in the middle, and at the ends of the coordinate range.
void DrawEverywhere(TImageSlots& slots)
{
    static TWorldRig rig;
    TMainSystem& world = rig.World();
    std::swap(world.Images, slots);
    for (int display = 0; display < 2; ++display) {
        rig.Use(display);
        for (const auto& image : world.Images) {
            if (!image)
                continue;
            const std::int32_t w = image->Width(), h = image->Height();
            const std::int32_t xs[] = {-w / 2, kScreenWidth / 2, kScreenWidth - w / 2, INT_MIN, INT_MAX};
            const std::int32_t ys[] = {-h / 2, kScreenHeight / 2, kScreenHeight - h / 2, INT_MIN, INT_MAX};
            for (std::int32_t y : ys)
                for (std::int32_t x : xs)
                    world.DrawImage(x, y, image.get());
        }
    }
    std::swap(world.Images, slots);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The load's arguments come from the length, so that seeds stay plain archive files.
    const bool keepAsStored = size % 2 == 1;
    const std::int32_t first = 1 + std::int32_t(size % 3);
    const std::uint8_t base = size % 5 == 4 ? 250 : 0;
    TImageSlots slots;
    TBinaryFile file;
    file.OpenMemory(data, size);
    try {
        ReadArchiveEntries(file, first, base, kImageSlotCount, keepAsStored, slots);
    } catch (const EInOutError&) {
        // A short archive; what was read before the end stays in its slots.
    }
    WalkImages(slots, keepAsStored);
    DrawEverywhere(slots);
    return 0;
}
