// `orvotool archive`: archives survive PNG and back byte for byte, edited pictures follow the
// archive's pixel rules, and a manifest that names what is not there is refused whole.
#include "archive_convert.h"
#include "archive_format.h"
#include "commands.h"
#include "support/own_folder.h"
#include "world/TileData.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

namespace {

using namespace orvotool;
using orvo_image::Rgba;
using orvo_image::RgbaImage;

// Runs a command in this process, as if typed on a command line. Nothing is caught here, so a
// ToolError reaches the calling test. A new App for each call keeps parsed options from carrying
// over to the next.
void RunTool(const std::vector<std::string>& words)
{
    CLI::App app;
    AddArchiveCommands(app);
    // The first word stands for the program name, which the parser does not treat as an argument.
    // The other pointers refer into `words`, which outlives the parse.
    std::vector<const char*> argv{"orvotool"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    app.parse(int(argv.size()), argv.data());
}

// Gives each test an empty folder of its own and removes it afterwards.
class ArchiveTool : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        folder_ =
            std::filesystem::temp_directory_path() / ("orvotool_archive_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name, and old files in it could
        // change a result.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Exports `bytes` through the command and imports the folder again.
    std::vector<std::uint8_t> RoundTrip(const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path in = folder_ / "in.Dat", out = folder_ / "out.Dat", pictures = folder_ / "pictures";
        orvo_image::WriteFileAtomically(in, bytes);
        RunTool({"archive", "export", in.string(), pictures.string()});
        RunTool({"archive", "import", pictures.string(), out.string()});
        std::vector<std::uint8_t> back = orvo_image::ReadFile(out);
        // The tests call this repeatedly with one folder, so pictures of one archive must not be
        // there when the next is exported.
        std::filesystem::remove_all(pictures);
        return back;
    }

    std::filesystem::path folder_;
};

// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// An image entry with any header and block words, well formed or not.
void PutEntry(std::vector<std::uint8_t>& out, int maxX, int maxY, int dataSize, int w, int h,
              const std::vector<std::uint16_t>& pixels)
{
    // Seven header bytes come first: the marker and three 16-bit words. The header gives the last
    // column and row, the block its width and height, so a well-formed entry has maxX = w - 1 and
    // maxY = h - 1.
    out.push_back(kArchiveImageMarker);
    Put16(out, std::uint32_t(maxX));
    Put16(out, std::uint32_t(maxY));
    Put16(out, std::uint32_t(dataSize));
    std::vector<std::uint8_t> block;
    Put16(block, std::uint32_t(w));
    Put16(block, std::uint32_t(h));
    for (std::uint16_t p : pixels)
        Put16(block, p);
    // Cuts or fills the block so that exactly dataSize bytes follow the header, whatever the
    // pixels need. A size of 3 even cuts into the block's own height.
    block.resize(std::size_t(dataSize), 0x5A);
    out.insert(out.end(), block.begin(), block.end());
}

// Random entries of every kind the format allows or a broken writer might leave.
std::vector<std::uint8_t> RandomArchive(std::uint32_t seed)
{
    // The seed alone decides the archive, so a failing seed can be run again by itself.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> out;
    const int entries = 1 + int(random() % 40);
    for (int e = 0; e < entries; ++e) {
        const int w = 1 + int(random() % 40), h = 1 + int(random() % 40);
        std::vector<std::uint16_t> pixels(std::size_t(w * h));
        for (std::uint16_t& p : pixels) {
            const std::uint32_t pick = random() % 8;
            // Forces the transparent value and its nearest neighbour, the one opaque white is
            // stored as, into about a quarter of the pixels; plain random values would seldom hit
            // either.
            p = pick == 0 ? kArchiveTransparent : pick == 1 ? 0xFFDF : std::uint16_t(random());
        }
        // Two words for width and height, then two bytes a pixel.
        const int size = 4 + 2 * w * h;
        switch (random() % 8) {
        case 0:
            // The remainder runs from 0 to 254, which leaves out 255, the image marker.
            out.push_back(std::uint8_t(random() % 255)); // empty, any marker but the image one
            break;
        case 1: // the header disagrees with the block's own size
            // The header claims one column more than the block has.
            PutEntry(out, w, h - 1, size, w, h, pixels);
            break;
        case 2: // a block longer than its pixels
            PutEntry(out, w - 1, h - 1, size + 1 + int(random() % 5), w, h, pixels);
            break;
        case 3: // a block with no pixels, or shorter than its pixels
            // Sizes run from 0 to 5, while even a 1 x 1 picture needs 4 + 2 = 6 bytes, so the
            // block is always too short.
            PutEntry(out, w - 1, h - 1, int(random() % 6), w, h, pixels);
            break;
        default:
            PutEntry(out, w - 1, h - 1, size, w, h, pixels);
            break;
        }
    }
    // Sometimes the file ends inside an entry.
    if (random() % 3 == 0) {
        std::vector<std::uint8_t> last;
        PutEntry(last, 3, 3, 36, 4, 4, std::vector<std::uint16_t>(16, 0x1234));
        // The full entry is 7 + 36 = 43 bytes and is cut to between 1 and 42, so something is
        // always left and the entry is never complete.
        last.resize(1 + random() % (last.size() - 1));
        out.insert(out.end(), last.begin(), last.end());
    }
    return out;
}

// Takes the built game archive, then forty random ones, then an empty file, which must come back
// empty.
TEST_F(ArchiveTool, ExportAndImportGiveTheArchiveBackByteForByte)
{
    const std::string built = testsupport::OwnFolder() + "Byul.Dat";
    const std::vector<std::uint8_t> game = orvo_image::ReadFile(built);
    // Stops on an empty or tiny file, which would round trip without proving much.
    ASSERT_GT(game.size(), 1000u) << built;
    EXPECT_EQ(RoundTrip(game), game) << built;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<std::uint8_t> random = RandomArchive(seed);
        EXPECT_EQ(RoundTrip(random), random);
    }
    EXPECT_EQ(RoundTrip({}), std::vector<std::uint8_t>{});
}

// The round trip cannot tell pictures from entries kept as bytes, since both come back unchanged.
// This test therefore looks at the parsed kinds themselves.
TEST_F(ArchiveTool, TheGameArchiveExportsAsPicturesOnly)
{
    const std::vector<std::uint8_t> game = orvo_image::ReadFile(testsupport::OwnFolder() + "Byul.Dat");
    const ArchiveContents contents = ParseArchive(game);
    ASSERT_GE(contents.entries.size(), std::size_t(kImageSlotCount));
    EXPECT_TRUE(contents.tail.empty());
    for (const ArchiveEntry& entry : contents.entries)
        EXPECT_NE(entry.kind, ArchiveEntry::Kind::Raw);
    // Entry 1 is the character's shadow: a picture with transparent surroundings.
    const std::filesystem::path pictures = folder_ / "pictures";
    RunTool({"archive", "export", testsupport::OwnFolder() + "Byul.Dat", pictures.string()});
    // File numbers start at one, so entries[0] is entry001. It must be an image before its size is
    // compared with the picture's.
    ASSERT_EQ(contents.entries[0].kind, ArchiveEntry::Kind::Image);
    const RgbaImage shadow = orvo_image::ReadPng(pictures / "entry001.png");
    EXPECT_EQ(shadow.width, contents.entries[0].width);
    EXPECT_EQ(shadow.height, contents.entries[0].height);
    EXPECT_EQ(shadow.At(0, 0).a, 0);
}

TEST(ArchivePixels, EveryStoredPixelSurvivesItsColour)
{
    // The counter is wider than a pixel on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (std::uint32_t p = 0; p <= 0xFFFF; ++p)
        ASSERT_EQ(ArchivePixelOf(ArchivePixelColour(std::uint16_t(p))), p) << std::hex << p;
}

TEST(ArchivePixels, ColoursFollowTheArchiveRules)
{
    struct Case {
        Rgba colour;
        std::uint16_t pixel;
    };
    // Red and blue scale to 0..31 and green to 0..63, rounded to the nearest step. Green 254 gives
    // 62.75 and rounds to 63, so with full red and blue it becomes white and is moved to 0xFFDF,
    // one green step lower. Alpha is decided first: 128 and up is opaque, 127 and below is
    // transparent whatever the colour.
    const Case cases[] = {
        {{255, 255, 255, 255}, 0xFFDF}, // opaque white is kept off the transparent value
        {{255, 255, 255, 128}, 0xFFDF}, // half is opaque
        {{255, 0, 0, 127}, kArchiveTransparent},
        {{12, 200, 40, 0}, kArchiveTransparent},
        {{0, 0, 0, 255}, 0x0000},
        {{255, 0, 0, 255}, 0xF800},
        {{0, 255, 0, 255}, 0x07E0},
        {{0, 0, 255, 255}, 0x001F},
        {{4, 2, 4, 255}, 0x0000},                 // below half a step rounds down
        {{5, 3, 5, 255}, 0x0821},                 // above half a step rounds up
        {{132, 130, 4, 255}, 16 << 11 | 32 << 5}, // 16.05, 32.1, 0.49
        {{255, 254, 255, 255}, 0xFFDF},           // rounds onto white
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchivePixelOf(c.colour), c.pixel)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b) << "," << int(c.colour.a);
}

// Replaces a 2 x 1 picture by a 3 x 2 one without touching the manifest, so the import has to take
// the size from the picture.
TEST_F(ArchiveTool, EditedPicturesMayChangeSize)
{
    std::vector<std::uint8_t> archive;
    PutEntry(archive, 1, 0, 8, 2, 1, {0xF800, kArchiveTransparent});
    // An empty entry after the picture shows that what follows keeps its place when the picture
    // grows.
    archive.push_back(0x00);
    const std::filesystem::path in = folder_ / "in.Dat", pictures = folder_ / "pictures", out = folder_ / "out.Dat";
    orvo_image::WriteFileAtomically(in, archive);
    RunTool({"archive", "export", in.string(), pictures.string()});
    RgbaImage edited(3, 2, {0, 255, 0, 255});
    edited.At(2, 1) = {255, 255, 255, 255};
    // Alpha 20 is below half, so the colour is lost and the transparent value is stored.
    edited.At(0, 1) = {9, 9, 9, 20};
    orvo_image::WritePng(pictures / "entry001.png", edited);
    RunTool({"archive", "import", pictures.string(), out.string()});

    std::vector<std::uint8_t> want;
    // Pixels go row by row, so (0, 1) is the fourth and (2, 1) the sixth. The size is 4 + 2 x 6 =
    // 16 bytes, and the header follows the new size with 2 and 1.
    PutEntry(want, 2, 1, 16, 3, 2, {0x07E0, 0x07E0, 0x07E0, kArchiveTransparent, 0x07E0, 0xFFDF});
    want.push_back(0x00);
    EXPECT_EQ(orvo_image::ReadFile(out), want);
}

// Each case exports a good folder, spoils one thing in it and imports it again. The import must
// throw a ToolError that names the trouble and must leave no output file.
TEST_F(ArchiveTool, ManifestsThatDoNotHoldAreRefusedAndNothingIsWritten)
{
    std::vector<std::uint8_t> archive;
    PutEntry(archive, 1, 0, 8, 2, 1, {0xF800, kArchiveTransparent});
    archive.push_back(0x07);
    // Three bytes cannot even hold the block's width and height, so this third entry is exported
    // as entry003.bin and not as a picture.
    PutEntry(archive, 5, 0, 3, 2, 1, {}); // kept as bytes
    const std::filesystem::path in = folder_ / "in.Dat";
    orvo_image::WriteFileAtomically(in, archive);

    const auto writeText = [](const std::filesystem::path& path, const std::string& text) {
        orvo_image::WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil; // given the exported folder
        // Pieces that must all occur in the error text, in any order.
        std::vector<std::string> message;
    };
    // The limit of 32765 pixels comes from the 16-bit block size: 4 + 2 x 32765 = 65534 still
    // fits, one pixel more does not. 200 x 200 is 40000 pixels.
    const Case cases[] = {
        {"no manifest",
         [](const auto& d) { std::filesystem::remove(d / kArchiveManifest); },
         {"archive.json: missing"}},
        {"not JSON",
         [&](const auto& d) { writeText(d / kArchiveManifest, "{\"entries\": [1,"); },
         {"archive.json: not a JSON manifest"}},
        {"no entries",
         [&](const auto& d) { writeText(d / kArchiveManifest, "{\"archive\": \"x\"}"); },
         {"archive.json: no \"entries\""}},
        {"numbers out of order",
         [&](const auto& d) { writeText(d / kArchiveManifest, R"({"entries": [{"entry": 2, "empty": 0}]})"); },
         {"archive.json", "place 1"}},
        {"two kinds in one entry",
         [&](const auto& d) {
             writeText(d / kArchiveManifest, R"({"entries": [{"entry": 1, "empty": 0, "png": "entry001.png"}]})");
         },
         {"archive.json", "entry 1", "exactly one"}},
        {"an image marker as an empty entry",
         [&](const auto& d) { writeText(d / kArchiveManifest, R"({"entries": [{"entry": 1, "empty": 255}]})"); },
         {"archive.json", "0 to 254"}},
        {"a picture missing",
         [](const auto& d) { std::filesystem::remove(d / "entry001.png"); },
         {"entry001.png: missing", "entry 1", "archive.json"}},
        {"a picture unreadable",
         [&](const auto& d) { writeText(d / "entry001.png", "not a picture"); },
         {"entry001.png", "not a PNG"}},
        {"a picture too large",
         [](const auto& d) { orvo_image::WritePng(d / "entry001.png", RgbaImage(200, 200)); },
         {"entry001.png", "200 x 200", "32765"}},
        {"kept bytes missing",
         [](const auto& d) { std::filesystem::remove(d / "entry003.bin"); },
         {"entry003.bin: missing", "entry 3"}},
        {"kept bytes cut short",
         [&](const auto& d) {
             // Shortens the file by a single byte, the smallest cut the size check has to notice.
             std::vector<std::uint8_t> bytes = orvo_image::ReadFile(d / "entry003.bin");
             bytes.pop_back();
             orvo_image::WriteFileAtomically(d / "entry003.bin", bytes);
         },
         {"entry003.bin", "block size"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path pictures = folder_ / "pictures", out = folder_ / "out.Dat";
        // Exported afresh for each case, so the damage done by one does not reach the next.
        RunTool({"archive", "export", in.string(), pictures.string()});
        c.spoil(pictures);
        try {
            RunTool({"archive", "import", pictures.string(), out.string()});
            // Records the failure without leaving the test, so the check for a left-over output
            // still runs. An exception other than ToolError is not caught and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& error) {
            for (const std::string& part : c.message)
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
        }
        // The output path is shared and is not cleared between cases, so a file written by one
        // case would be reported by the later ones too.
        EXPECT_FALSE(std::filesystem::exists(out)) << "an output was left behind";
        std::filesystem::remove_all(pictures);
    }
}

TEST_F(ArchiveTool, ExportNamesAMissingArchive)
{
    const std::filesystem::path pictures = folder_ / "pictures";
    try {
        RunTool({"archive", "export", (folder_ / "none.Dat").string(), pictures.string()});
        ADD_FAILURE() << "accepted";
    } catch (const ToolError& error) {
        EXPECT_NE(std::string(error.what()).find("none.Dat: no such archive file"), std::string::npos) << error.what();
    }
    // A failed export must not leave even an empty picture folder behind.
    EXPECT_FALSE(std::filesystem::exists(pictures));
}

} // namespace
