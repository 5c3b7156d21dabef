// Numbers in files: both byte orders at every width, and a cursor that never reads past the end.
#include "files/byte_order.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo_files;

TEST(ByteOrder, NumbersReadBackAsWrittenInEitherOrder)
{
    // Two, four and eight bytes are appended in turn, 14 in all, so the loads below start at
    // offsets 0, 2 and 6.
    std::vector<std::uint8_t> bytes;
    AppendLe16(bytes, 0xBEEF);
    AppendLe32(bytes, 0x01234567);
    AppendLe64(bytes, 0x89ABCDEF'FEDCBA98ull);
    ASSERT_EQ(bytes.size(), 14u);
    // Low byte first: 0xBEEF begins with EF, and the top byte of the 64-bit number, 0x89, comes
    // last, at index 13.
    EXPECT_EQ(bytes[0], 0xEF);
    EXPECT_EQ(bytes[2], 0x67);
    EXPECT_EQ(bytes[13], 0x89);
    EXPECT_EQ(LoadLe16(bytes.data()), 0xBEEF);
    EXPECT_EQ(LoadLe32(bytes.data() + 2), 0x01234567u);
    EXPECT_EQ(LoadLe64(bytes.data() + 6), 0x89ABCDEF'FEDCBA98ull);
    // The same bytes taken high byte first: EF BE gives 0xEFBE, and 67 45 23 01 gives 0x67452301.
    EXPECT_EQ(LoadBe16(bytes.data()), 0xEFBE);
    EXPECT_EQ(LoadBe32(bytes.data() + 2), 0x67452301u);

    std::uint8_t stored[8] = {};
    StoreLe64(stored, 0x1122334455667788ull);
    EXPECT_EQ(LoadLe64(stored), 0x1122334455667788ull);
    // The 64-bit store left 88 77 66 55 44 33 22 11. This one replaces the first four bytes, so
    // index 4 must still hold 0x44.
    StoreLe32(stored, 0xA1B2C3D4);
    EXPECT_EQ(LoadLe32(stored), 0xA1B2C3D4u);
    EXPECT_EQ(stored[4], 0x44) << "a 32-bit store leaves the bytes after it";
}

TEST(ByteOrder, AReadThatRunsOutAnswersFalseAndMovesNothing)
{
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    ByteReader in(bytes);
    std::uint32_t word = 0;
    ASSERT_TRUE(in.ReadLe32(word));
    EXPECT_EQ(word, 0x04030201u);
    EXPECT_EQ(in.Offset(), 4u);

    // One byte is left and each request below needs at least two. The 7s would show a partial
    // write.
    std::uint16_t half = 7;
    std::uint64_t wide = 7;
    EXPECT_FALSE(in.ReadLe16(half));
    EXPECT_FALSE(in.ReadBe16(half));
    EXPECT_FALSE(in.ReadLe64(wide));
    EXPECT_FALSE(in.Skip(2));
    EXPECT_FALSE(in.Take(2).has_value());
    EXPECT_EQ(half, 7) << "a failed read leaves the value as it was";
    EXPECT_EQ(in.Remaining(), 1u);

    // The fifth byte is still there to read, so none of the refused calls used it up.
    std::uint8_t last = 0;
    ASSERT_TRUE(in.Read(last));
    EXPECT_EQ(last, 5);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Read(last));
    EXPECT_FALSE(in.Peek(last));
}

TEST(ByteOrder, ATakenPartIsBoundedByItsOwnLength)
{
    const std::uint8_t bytes[] = {0, 0, 0, 9, 0xAA, 0xBB};
    ByteReader in(bytes);
    // Taking four bytes also moves the outer cursor past them, which is why its next read starts
    // at AA and gives 0xBBAA.
    auto part = in.Take(4);
    ASSERT_TRUE(part.has_value());
    std::uint32_t value = 0;
    ASSERT_TRUE(part->ReadBe32(value));
    EXPECT_EQ(value, 9u);
    EXPECT_TRUE(part->AtEnd());
    std::uint16_t rest = 0;
    EXPECT_FALSE(part->ReadLe16(rest)) << "the part must not reach into the bytes after it";
    ASSERT_TRUE(in.ReadLe16(rest));
    EXPECT_EQ(rest, 0xBBAA);
}

} // namespace
