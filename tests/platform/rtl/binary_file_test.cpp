// Sequential file input: results for opening, the runtime's error for short reads.
#include "platform/rtl/binary_file.h"
#include "platform/win/sysutils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

// Runs the same checks on a file read from disk and on bytes read from memory, then tests the
// helper that completes a name without an extension. A failed open is told by the return value,
// while a read past the end throws EInOutError after handing over the bytes that were left.
TEST(BinaryFile, AMissingFileIsAResultNotAnError)
{
    TBinaryFile file;
    EXPECT_FALSE(file.Open("/nonexistent/dir/Parola.HMp"));
    EXPECT_FALSE(file.IsOpen());
}

TEST(BinaryFile, ReadsInOrderAndRaisesAtTheEnd)
{
    auto path = std::filesystem::temp_directory_path() / "orvo-binary-file-test.bin";
    std::ofstream(path, std::ios::binary) << "ABCDEF";
    for (bool fromMemory : {false, true}) {
        const std::uint8_t bytes[] = {'A', 'B', 'C', 'D', 'E', 'F'};
        TBinaryFile file;
        if (fromMemory)
            file.OpenMemory(bytes, sizeof(bytes));
        else
            ASSERT_TRUE(file.Open(path.string()));
        EXPECT_EQ(file.Size(), 6u);
        const std::string expectedName = fromMemory ? std::string() : path.string();
        EXPECT_EQ(file.Path(), expectedName);
        // The low byte comes first: 'A' (0x41) and 'B' (0x42) give 0x4241, and the next read
        // starts at 'C'.
        EXPECT_EQ(file.ReadValue<std::uint16_t>(), 0x4241);
        std::array<char, 3> three{};
        file.Read(three.data(), 3);
        EXPECT_EQ(std::string(three.data(), 3), "CDE");
        std::array<char, 4> rest{};
        try {
            // Five of the six bytes are used up, so asking for four stores 'F' in rest[0] and then
            // throws.
            file.Read(rest.data(), 4);
            FAIL() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_STREQ(e.what(), "Read beyond end of file");
            EXPECT_EQ(e.ErrorCode, 100);
            EXPECT_EQ(e.FileName, expectedName) << "the error names the file, the text stays the runtime's";
        }
        EXPECT_EQ(rest[0], 'F') << "what there was is read first";
        EXPECT_EQ(file.Remaining(), 0u);
        file.Close();
        EXPECT_EQ(file.Path(), "") << "a closed file names nothing";
    }
    std::filesystem::remove(path);
}

TEST(BinaryFile, DefaultExtensionOnlyWithoutAFullStop)
{
    EXPECT_EQ(WithDefaultExtension("Parola", ".HMp"), "Parola.HMp");
    EXPECT_EQ(WithDefaultExtension("Byul", ".Dat"), "Byul.Dat");
    // One full stop is enough to keep a name as it is, even if its extension differs from the
    // default.
    EXPECT_EQ(WithDefaultExtension("town.map", ".HMp"), "town.map");
    EXPECT_EQ(WithDefaultExtension("", ".HMp"), ".HMp");
}
