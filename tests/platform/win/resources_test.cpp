// Embedded resources: lookup by name without regard to case, by type, the data, and
// giving the pages of read-only bytes back.
#include "platform/win/resources.h"

#include "support/page_presence.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Registers two tables of embedded resources during static initialisation, then uses the Windows
// calls in their usual order: find, load, lock and free. The later tests check that FreeResource
// gives up whole pages of read-only image data and declines bytes held elsewhere. In both cases
// the data must still read the same afterwards.
const unsigned char kData[] = {1, 2, 3, 4, 5};
// A size of 0 means that the end pointer gives the length, here 5 bytes; the explicit 2 exposes
// only the first two bytes of the same array. The row of nulls closes the table.
const platform::EmbeddedResource kTable[] = {
    {"TEST_RES_A", RT_BITMAP, kData, 0, kData + 5},
    {"test_res_b", "CUSTOM", kData, 2, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};
const bool kRegistered = platform::RegisterEmbeddedResources(kTable);

} // namespace

TEST(Resources, FindsByNameWithoutRegardToCase)
{
    ASSERT_TRUE(kRegistered);
    HMODULE module = GetModuleHandleA(nullptr);
    ASSERT_NE(module, nullptr);
    for (const char* name : {"TEST_RES_A", "test_res_a", "Test_Res_A"}) {
        HRSRC r = FindResourceA(module, name, RT_BITMAP);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(SizeofResource(module, r), 5u);
        EXPECT_EQ(std::memcmp(LockResource(LoadResource(module, r)), kData, 5), 0);
    }
}

TEST(Resources, TypeAndModuleMustMatch)
{
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(FindResourceA(module, "TEST_RES_A", "CUSTOM"), nullptr);
    EXPECT_EQ(FindResourceA(module, "missing", RT_BITMAP), nullptr);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    // A null module finds nothing, so callers need the handle from GetModuleHandleA(nullptr).
    EXPECT_EQ(FindResourceA(nullptr, "TEST_RES_A", RT_BITMAP), nullptr);
    HRSRC named = FindResourceA(module, "TEST_RES_B", "custom");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(SizeofResource(module, named), 2u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

namespace {

// Bytes in the executable's read-only image, spanning several whole pages.
constexpr std::array<unsigned char, 6 * 4096 + 123> MakePattern()
{
    std::array<unsigned char, 6 * 4096 + 123> bytes{};
    // Without the i >> 9 term the pattern would repeat every 256 bytes and one page would look
    // like the next.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>((i * 131 + 7) ^ (i >> 9));
    return bytes;
}
// Being constexpr, the bytes are stored in the executable instead of being filled in at start-up.
constexpr std::array<unsigned char, 6 * 4096 + 123> kPattern = MakePattern();
// The same bytes on the heap, outside the image. This must be defined before kPageTable, whose
// initialiser reads its address and size.
const std::vector<unsigned char> kHeapCopy(kPattern.begin(), kPattern.end());

const platform::EmbeddedResource kPageTable[] = {
    {"TEST_RES_PAGES", RT_BITMAP, kPattern.data(), kPattern.size(), nullptr},
    {"TEST_RES_HEAP", RT_BITMAP, kHeapCopy.data(), kHeapCopy.size(), nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};
const bool kPagesRegistered = platform::RegisterEmbeddedResources(kPageTable);

// Multiplying by 31 makes the order of the bytes count, and unsigned overflow simply wraps.
// Reading each byte also brings its page into memory, which the presence check relies on.
unsigned Sum(const unsigned char* bytes, std::size_t size)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = sum * 31 + bytes[i];
    return sum;
}

} // namespace

TEST(Resources, FreedImageBytesGiveBackTheirPagesAndReadTheSame)
{
    ASSERT_TRUE(kPagesRegistered);
    HMODULE module = GetModuleHandleA(nullptr);
    HGLOBAL data = LoadResource(module, FindResourceA(module, "TEST_RES_PAGES", RT_BITMAP));
    const auto* bytes = static_cast<const unsigned char*>(LockResource(data));
    ASSERT_EQ(bytes, kPattern.data());
    const unsigned sum = Sum(bytes, kPattern.size());
    // The array need not start on a page boundary, so its first and last pages may hold other data
    // too. The page three pages in lies wholly inside it.
    const unsigned char* middle = bytes + 3 * 4096;
    ASSERT_TRUE(test_support::PagePresent(middle));
    EXPECT_EQ(FreeResource(data), TRUE);
    EXPECT_FALSE(test_support::PagePresent(middle));
    EXPECT_EQ(Sum(static_cast<const unsigned char*>(LockResource(data)), kPattern.size()), sum);
    // Compares with a pattern computed afresh, because kPattern is the very memory that was freed.
    EXPECT_EQ(std::memcmp(bytes, MakePattern().data(), kPattern.size()), 0);
}

TEST(Resources, FreeingBytesOutsideTheImageLeavesThemAlone)
{
    ASSERT_TRUE(kPagesRegistered);
    HMODULE module = GetModuleHandleA(nullptr);
    HGLOBAL data = LoadResource(module, FindResourceA(module, "TEST_RES_HEAP", RT_BITMAP));
    EXPECT_EQ(FreeResource(data), FALSE);
    EXPECT_EQ(std::memcmp(LockResource(data), kPattern.data(), kPattern.size()), 0);
    EXPECT_EQ(FreeResource(nullptr), FALSE);
    // Too small to hold a whole page.
    EXPECT_EQ(FreeResource(LoadResource(module, FindResourceA(module, "TEST_RES_A", RT_BITMAP))), FALSE);
}
