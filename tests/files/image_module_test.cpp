// The picture module: PNG round trips keep every pixel (and a colour table's own indices), and
// writes are all or nothing. Its bitmaps read through the game's loader in
// tests/integration/bitmap_read_back_test.cpp.
#include "files/image.h"
#include "support/numbered_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace orvo_image;
using testsupport::Numbered;

class ImageModule : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder, which TearDown removes whole.
        folder_ =
            std::filesystem::temp_directory_path() / ("orvo_image_test_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(ImageModule, PngKeepsEveryPixelAndEveryIndex)
{
    RgbaImage colour(5, 3);
    // The channels differ in their steps, so a swap shows. Alpha runs from 0 to 240, and the
    // transparent column x = 0 still has green up to 160, which must survive under zero alpha.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            colour.At(x, y) = {std::uint8_t(x * 50), std::uint8_t(y * 80), std::uint8_t(x ^ y), std::uint8_t(x * 60)};
    WritePng(folder_ / "colour.png", colour);
    const RgbaImage back = ReadPng(folder_ / "colour.png");
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, colour.pixels);

    // PNG indices take 1, 2, 4 or 8 bits: 2, 16 and 256 colours just fill one, four and eight
    // bits, while 1 and 255 leave an index unused.
    for (int colours : {1, 2, 16, 255, 256}) {
        SCOPED_TRACE(colours);
        const IndexedImage indexed = Numbered(7, 4, colours);
        WritePng(folder_ / "indexed.png", indexed);
        IndexedImage read;
        ASSERT_TRUE(ReadIndexedPng(folder_ / "indexed.png", read));
        EXPECT_EQ(read.indices, indexed.indices);
        EXPECT_EQ(read.colours, colours);
        // Only the first `colours` entries are compared; what the table holds after them is left
        // open.
        EXPECT_TRUE(std::equal(read.palette.begin(), read.palette.begin() + colours, indexed.palette.begin()));
        // And as colours, the table looked up.
        const RgbaImage rgba = ReadPng(folder_ / "indexed.png");
        // A table entry is 0xRRGGBB without alpha, so the looked-up pixel is expected opaque.
        const std::uint32_t c = indexed.palette[indexed.At(3, 2)];
        EXPECT_EQ(rgba.At(3, 2), (Rgba{std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255}));
    }
    // A sound PNG without a table is answered with false, while a damaged one throws, as cut.png
    // does in the next test.
    IndexedImage none;
    EXPECT_FALSE(ReadIndexedPng(folder_ / "colour.png", none)) << "a true-colour PNG has no colour table";
}

TEST_F(ImageModule, FailedWritesLeaveNothingAndBadFilesAreNamed)
{
    // Missing parent folders are an error; the write does not create them.
    EXPECT_THROW(WriteFileAtomically(folder_ / "no" / "such" / "folder.png", {1, 2, 3}), ImageError);
    WriteFileAtomically(folder_ / "kept.bin", {1, 2, 3});
    EXPECT_EQ(ReadFile(folder_ / "kept.bin"), (std::vector<std::uint8_t>{1, 2, 3}));
    // The count covers both writes above and must come before more files are added: kept.bin is
    // the one entry allowed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "no temporary file left";

    WriteFileAtomically(folder_ / "junk.png", {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'});
    // Caught by hand because the message is checked too: it must name the file and the reason.
    try {
        ReadPng(folder_ / "junk.png");
        ADD_FAILURE() << "a file that is not a PNG was read";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("junk.png: not a PNG"), std::string::npos) << e.what();
    }
    // Half the file still starts with the PNG signature, so it gets past the check that refuses
    // junk.png and has to fail further on, in both readers.
    std::vector<std::uint8_t> cut = EncodePng(Numbered(40, 40, 256));
    cut.resize(cut.size() / 2);
    WriteFileAtomically(folder_ / "cut.png", cut);
    IndexedImage image;
    EXPECT_THROW(ReadIndexedPng(folder_ / "cut.png", image), ImageError);
    EXPECT_THROW(ReadPng(folder_ / "cut.png"), ImageError);
    EXPECT_THROW(ReadPng(folder_ / "absent.png"), ImageError);
}

} // namespace
