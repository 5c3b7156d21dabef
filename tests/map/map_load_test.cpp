// Loading map files: the layout, the name rules, and refusing damaged files without harm.
#include "map/OvMap.h"
#include "platform/rtl/binary_file.h"
#include "platform/win/forms.h"
#include "platform/win/sysutils.h"

#include "map_bytes.h"
#include "support/problem_lines.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

namespace {

using mapfixture::EncodeMap;
using mapfixture::Plain;
using mapfixture::ScratchFile;

// Loads maps from scratch files and from memory and checks what TMap holds after a success, a
// false return or an exception. A file is a 388-byte header with the two sizes, then 10 bytes a
// cell in row order; this 3 x 2 example is read whole by some tests and cut short by others. Its
// last cell is written as raw bytes, which ties the field order to the file and not just to
// TMapCell. Load returns false for a name it cannot open, while damaged contents raise
// EInOutError. A ScratchFile deletes its file when it ends, so it has to outlive the Load.
std::vector<std::uint8_t> ThreeByTwoExample()
{
    std::vector<TMapCell> cells;
    for (int i = 0; i < 6; ++i) {
        TMapCell cell{};
        cell.Ground = std::int16_t(i);
        cell.Overlay = std::int16_t(10 + i);
        cell.Level = std::uint8_t(i);
        cell.DoorState = 9;
        cells.push_back(cell);
    }
    std::vector<std::uint8_t> bytes = EncodeMap(3, 2, cells);
    // Cell (2, 1) by hand, straight into bytes 438..447.
    const std::uint8_t last[10] = {0x2C, 0x01, 0x99, 0x00, 0xFE, 0xFF, 0xAB, 0x05, 0x07, 0x03};
    std::memcpy(bytes.data() + 438, last, sizeof(last));
    return bytes;
}

TEST(MapLoad, ThreeByTwoFileOf448Bytes)
{
    const std::vector<std::uint8_t> bytes = ThreeByTwoExample();
    ASSERT_EQ(bytes.size(), 448u);
    ScratchFile file(bytes);
    TMap map;
    ASSERT_TRUE(map.Load(file.BaseName()));
    // The map was asked for without an extension, but it keeps the name of the file that was
    // opened.
    EXPECT_EQ(map.Name(), file.FileName());
    EXPECT_EQ(map.Width(), 3);
    EXPECT_EQ(map.Height(), 2);
    EXPECT_TRUE(std::equal(map.Header().begin(), map.Header().end(), bytes.begin()));
    // Words are stored low byte first: 0x2C, 0x01 is 0x012C, which is 300. This record is number 1
    // * 3 + 2 = 5 and starts at 388 + 5 * 10 = 438.
    EXPECT_EQ(map.GetCell(LayerGround, 2, 1), 300);
    EXPECT_EQ(map.GetCell(LayerOverlay, 2, 1), 0x99);
    EXPECT_EQ(map.GetCell(LayerExtraWord, 2, 1), -2);
    EXPECT_EQ(map.GetCell(LayerExtraByte, 2, 1), 0xAB);
    EXPECT_EQ(map.GetCell(LayerFlags, 2, 1), 5);
    EXPECT_EQ(map.GetCell(LayerLevel, 2, 1), 7);
    // Row-major: cell (1, 1) is record 4.
    EXPECT_EQ(map.GetCell(LayerGround, 1, 1), 4);
    EXPECT_EQ(map.GetCell(LayerOverlay, 0, 1), 13);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The file holds 9 in five of the cells and 3 in the last one, so a 0 here means that
            // loading resets the door state.
            EXPECT_EQ(map.GetCell(LayerDoorState, column, row), 0) << "every door starts closed";
            EXPECT_EQ(map.GetCell(LayerMarks, column, row), 1);
        }
    }
}

TEST(MapLoad, BytesAfterTheLastCellAreIgnoredAndEmptySidesLoad)
{
    struct SizeCase {
        std::int32_t Width;
        std::int32_t Height;
        std::size_t Cells;
        std::size_t Trailing;
    };
    const SizeCase cases[] = {{3, 2, 6, 0}, {3, 2, 6, 7}, {1, 1, 1, 25}, {0, 0, 0, 0}, {0, 9, 0, 3}, {7, 0, 0, 0}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " + " << c.Trailing);
        std::vector<std::uint8_t> bytes = EncodeMap(c.Width, c.Height, std::vector<TMapCell>(c.Cells, Plain(1)));
        // The filler differs from the zeros and ones of a plain cell. After the 1 x 1 map its 25
        // bytes would make two more whole cells, so the count must come from the sizes and not
        // from the file's length.
        bytes.resize(bytes.size() + c.Trailing, 0xEE);
        ScratchFile file(bytes);
        TMap map;
        ASSERT_TRUE(map.Load(file.BaseName()));
        EXPECT_EQ(map.Width(), c.Width);
        EXPECT_EQ(map.Height(), c.Height);
        // With an empty side this asks for column or row -1, which must read as 0.
        EXPECT_EQ(map.GetCell(LayerGround, c.Width - 1, c.Height - 1), c.Cells ? 1 : 0);
        EXPECT_EQ(map.GetCell(LayerGround, c.Width, 0), 0);
    }
}

TEST(MapLoad, NameRules)
{
    const std::vector<std::uint8_t> small = EncodeMap(1, 1, {Plain(11)});
    const std::vector<std::uint8_t> other = EncodeMap(1, 1, {Plain(22)});
    const std::string base = mapfixture::UniqueBaseName();
    // Padded so that the name with ".HMp" is exactly 16 characters.
    const std::string sixteen = (base + "ppppppppppppppp").substr(0, 12) + ".HMp";

    // The ground values 11 and 22 tell which file was opened. A file with the bare name exists
    // beside the one with ".HMp", so a load that skipped adding the extension would read 22
    // instead of 11.
    ScratchFile withExtension(small, base + ".HMp");
    ScratchFile bare(other, base);
    ScratchFile ownExtension(other, base + ".lvl");
    ScratchFile exact(small, sixteen);
    ScratchFile longer(other, sixteen + "xyz");
    ScratchFile longOnly(other, base + "-a-much-longer-name.HMp");
    std::filesystem::create_directory(Application.ExeDir() + base + "dir.HMp");

    struct NameCase {
        std::string Asked;
        bool Loads;
        std::string Name;
        std::int16_t Ground;
    };
    // A name with its own extension keeps it; otherwise ".HMp" is added. The long name that fails
    // does exist in full, but cut to 16 characters it matches no file; by then the map has already
    // taken the cut name. A missing file and a directory are turned down earlier, so the name
    // stays empty.
    const NameCase cases[] = {
        {base, true, base + ".HMp", 11},
        {base + ".HMp", true, base + ".HMp", 11},
        {base + ".lvl", true, base + ".lvl", 22},
        {sixteen, true, sixteen, 11},
        // Cut to 16 characters after the file was found: the shorter name is what opens.
        {sixteen + "xyz", true, sixteen, 11},
        {base + "-a-much-longer-name", false, (base + "-a-much-longer-name").substr(0, 16), 0},
        {base + "-missing", false, "", 0},
        {base + "dir", false, "", 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Asked);
        TMap map;
        EXPECT_EQ(map.Load(c.Asked), c.Loads);
        EXPECT_EQ(map.Name(), c.Name);
        EXPECT_EQ(map.GetCell(LayerGround, 0, 0), c.Ground);
    }
    // The directory is not a ScratchFile, so it must be removed by hand.
    std::filesystem::remove(Application.ExeDir() + base + "dir.HMp");
}

TEST(MapLoad, AMissingFileLeavesTheMapAsItWas)
{
    ScratchFile file(EncodeMap(2, 1, {Plain(30), Plain(31)}));
    TMap map;
    ASSERT_TRUE(map.Load(file.BaseName()));
    // A file that is not found must be noticed before the old map is thrown away. A damaged file
    // is found out later and leaves the map empty.
    EXPECT_FALSE(map.Load(mapfixture::UniqueBaseName()));
    EXPECT_EQ(map.Name(), file.FileName());
    EXPECT_EQ(map.Width(), 2);
    EXPECT_EQ(map.GetCell(LayerGround, 1, 0), 31);
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

struct BadFileCase {
    const char* What;
    std::vector<std::uint8_t> Bytes;
    // The runtime's text, or the map's own for sizes no map can have; the file's path
    // travels beside it.
    std::string Message;
};

std::vector<BadFileCase> BadFiles()
{
    const std::vector<std::uint8_t> example = ThreeByTwoExample();
    // The signs are checked before the product: -5 x -5 comes with 25 cells and would otherwise
    // fit. The product needs more than 32 bits: 65536 x 65537 is 4295032832, which would wrap to
    // 65536. 2000000 x 3 is within the cell limit, so it fails only when the cells run out. 387
    // and 447 are one byte short of the header and of the whole file.
    return {
        {"empty file", {}, kReadBeyondEndOfFile},
        {"header cut short", Truncated(example, 387), kReadBeyondEndOfFile},
        {"negative width", EncodeMap(-1, 2, {}), "map size -1 x 2 is negative"},
        {"negative height", EncodeMap(3, INT_MIN, {}), "map size 3 x -2147483648 is negative"},
        {"both negative", EncodeMap(-5, -5, std::vector<TMapCell>(25)), "map size -5 x -5 is negative"},
        {"one cell short", Truncated(example, 447), kReadBeyondEndOfFile},
        {"cells missing", Truncated(example, 388), kReadBeyondEndOfFile},
        {"far too wide", EncodeMap(2000000, 3, {}), kReadBeyondEndOfFile},
        {"largest sizes", EncodeMap(INT_MAX, INT_MAX, {}), "map size 2147483647 x 2147483647 is too large"},
        {"too many cells", EncodeMap(100000, 100000, {}), "map size 100000 x 100000 is too large"},
        {"product beyond 32 bits", EncodeMap(65536, 65537, {}), "map size 65536 x 65537 is too large"},
        {"one over the limit", EncodeMap(std::int32_t(TMap::kMaxCells) + 1, 1, {}),
         "map size " + std::to_string(TMap::kMaxCells + 1) + " x 1 is too large"},
    };
}

TEST(MapLoad, DamagedFilesRaiseAndLeaveAnEmptyMapAndNoOpenFile)
{
    for (const BadFileCase& c : BadFiles()) {
        SCOPED_TRACE(c.What);
        ScratchFile file(c.Bytes);
        TMap map;
        // A good map first, so that the failed load has something to throw away.
        mapfixture::LoadBytes(map, EncodeMap(1, 1, {Plain(7)}));
        // Counted after the good map is loaded, so a rise can only come from the failed load.
        const int openBefore = mapfixture::OpenFileCount();
        // EXPECT_THROW would not give access to the exception, and both its message and its file
        // name are compared.
        try {
            map.Load(file.BaseName());
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Message(), c.Message);
            EXPECT_EQ(error.FileName, Application.ExeDir() + file.FileName());
        }
        EXPECT_EQ(mapfixture::OpenFileCount(), openBefore) << "the map file is still open";
        // The good 1 x 1 map must be gone too, not just the damaged one refused.
        EXPECT_EQ(map.Width(), 0);
        EXPECT_EQ(map.Height(), 0);
        EXPECT_EQ(map.GetCell(LayerGround, 0, 0), 0);
        EXPECT_FALSE(map.CanStep(0, 0, 0, 0));
    }
}

// The game plays on without a usable map, so the one sign of it is a line on stderr.
TEST(MapLoad, AMapTheWorldCannotUseIsReportedInOneLine)
{
    // With a base of at most 11 characters, one letter and ".HMp" end at 16 or less, so none of
    // these files has its name cut.
    const std::string base = mapfixture::UniqueBaseName();
    ScratchFile good(EncodeMap(1, 1, {Plain(3)}), base + "g.HMp");
    ScratchFile noColumns(EncodeMap(0, 9, {}), base + "w.HMp");
    ScratchFile noRows(EncodeMap(7, 0, {}), base + "h.HMp");
    ScratchFile nothing(EncodeMap(0, 0, {}), base + "z.HMp");
    const std::string folder = Application.ExeDir();
    std::filesystem::create_directory(folder + base + "d.HMp");

    struct Case {
        std::string Asked;
        bool Loads;
        // The line after the file's path; empty for no line at all.
        std::string Line;
    };
    const std::string noWorld = "; the world is empty and the character cannot move";
    // The line and the result are separate matters: a map with no cells loads and returns true,
    // yet it is reported like the missing file and the directory, which return false.
    const Case cases[] = {
        {base + "g", true, ""},
        {base + "-missing", false, ": map file not found" + noWorld},
        {base + "d", false, ": the map is not a file" + noWorld},
        {base + "w", true, ": map size 0 x 9 has no cells" + noWorld},
        {base + "h", true, ": map size 7 x 0 has no cells" + noWorld},
        {base + "z", true, ": map size 0 x 0 has no cells" + noWorld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        // Made anew before each Load, so that the lines compared belong to this case.
        ProblemLines lines;
        TMap map;
        EXPECT_EQ(map.Load(c.Asked), c.Loads);
        // The reported path is the folder, the name asked for and ".HMp", even when no such file
        // exists.
        if (c.Line.empty())
            EXPECT_EQ(lines.Lines(), std::vector<std::string>{});
        else
            EXPECT_EQ(lines.Lines(), std::vector<std::string>{folder + c.Asked + ".HMp" + c.Line});
    }
    std::filesystem::remove(folder + base + "d.HMp");
}

TEST(MapLoad, ReadsFromMemoryAsFromAFile)
{
    const std::vector<std::uint8_t> bytes = ThreeByTwoExample();
    TMap map;
    TBinaryFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    map.LoadFromFile(file, "memory.HMp");
    EXPECT_EQ(map.GetCell(LayerGround, 2, 1), 300);
    // 448 bytes are exactly the header and six cells, so nothing may be left unread.
    EXPECT_EQ(file.Remaining(), 0u);
    // 400 bytes hold the header, one cell and 2 bytes of the next, while the sizes still ask for
    // six cells.
    const std::vector<std::uint8_t> cut = Truncated(bytes, 400);
    file.OpenMemory(cut.data(), cut.size());
    EXPECT_THROW(map.LoadFromFile(file, "memory.HMp"), EInOutError);
}

} // namespace
