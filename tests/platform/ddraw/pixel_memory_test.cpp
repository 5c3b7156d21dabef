// Surface pixel memory: zero when made, kept whole by moves, resident only where drawn.
#include "ddraw_test_support.h"

#include "platform/ddraw/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace ddraw_test {
namespace {

using platform::ddraw::PixelMemory;

// Whether each page of [p, p + size) is resident, from the kernel's own page tables.
std::vector<bool> ResidentPages(const std::uint8_t* p, std::size_t size)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(p) & ~(page - 1);
    const std::size_t length = reinterpret_cast<std::uintptr_t>(p) + size - start;
    std::vector<unsigned char> flags((length + page - 1) / page);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(start), length, flags.data()), 0);
    std::vector<bool> resident;
    for (unsigned char f : flags)
        resident.push_back(f & 1);
    return resident;
}

TEST(PixelMemory, BlocksOfEverySizeStartZeroAndMoveWhole)
{
    for (std::size_t size : {std::size_t(1), std::size_t(4096), PixelMemory::kMappedFrom - 1, PixelMemory::kMappedFrom,
                             std::size_t(960000)}) {
        SCOPED_TRACE(size);
        PixelMemory block(size);
        ASSERT_NE(block.data(), nullptr);
        ASSERT_EQ(block.size(), size);
        EXPECT_TRUE(std::all_of(block.data(), block.data() + size, [](std::uint8_t b) { return b == 0; }));
        block.data()[size - 1] = 0x5A;
        PixelMemory moved(std::move(block));
        EXPECT_EQ(block.data(), nullptr);
        EXPECT_EQ(moved.data()[size - 1], 0x5A);
        PixelMemory assigned(16);
        assigned = std::move(moved);
        EXPECT_EQ(assigned.size(), size);
        EXPECT_EQ(assigned.data()[size - 1], 0x5A);
    }
}

// A screen-sized surface of which only a few rows are drawn holds only those rows' pages.
TEST(PixelMemory, UndrawnPartsOfALargeSurfaceAreNotResident)
{
    if (!PixelMemory(PixelMemory::kMappedFrom).Mapped())
        GTEST_SKIP() << "blocks stay on the heap in this build";
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
    auto surface = MakeSurface(dd.Get(), 800, 600, PixelLayout::Rgb565());
    ASSERT_TRUE(surface);
    const PixelView pixels = platform::SurfacePixels(surface.Get());
    RECT rows{0, 0, 800, 4};
    DDBLTFX fill{};
    fill.dwSize = sizeof(fill);
    fill.dwFillColor = 0xFFFF;
    ASSERT_EQ(surface->Blt(&rows, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DD_OK);
    const std::size_t bytes = std::size_t(pixels.pitch) * std::size_t(pixels.height);
    const std::vector<bool> resident = ResidentPages(pixels.rows, bytes);
    const auto count = std::size_t(std::count(resident.begin(), resident.end(), true));
    EXPECT_TRUE(resident.front());
    // Four rows of 1600 bytes touch two or three pages; allow for a few more.
    EXPECT_LE(count, std::size_t(8)) << "of " << resident.size() << " pages";
    EXPECT_EQ(platform::ReadRaw(pixels, 799, 3), 0xFFFFu);
    EXPECT_EQ(platform::ReadRaw(pixels, 0, 4), 0u);
}

} // namespace
} // namespace ddraw_test
