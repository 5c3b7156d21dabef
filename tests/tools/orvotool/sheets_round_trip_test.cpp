// `orvotool sheets`: the built sheets survive PNG and back byte for byte, edited pictures are
// quantised around the colour key, and pictures that cannot be sheets are refused whole.
#include "commands.h"
#include "sheets_convert.h"
#include "sheets_pictures.h"
#include "sheets_quantise.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <unistd.h>

namespace {

using namespace orvotool;
using orvo_image::IndexedImage;
using orvo_image::Rgba;
using orvo_image::RgbaImage;

// Parses in process, so a ToolError thrown by a command comes out of this call and the refusal
// tests can catch it. Each call builds a new CLI::App, so options given in one call cannot carry
// over into the next.
void RunTool(const std::vector<std::string>& words)
{
    CLI::App app;
    AddSheetCommands(app);
    // CLI11 takes the first entry as the program name and parses from the second on. The other
    // pointers borrow the strings in `words`, which must stay alive until parse returns.
    std::vector<const char*> argv{"orvotool"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    app.parse(int(argv.size()), argv.data());
}

// Gives each test a scratch folder of its own, removed again afterwards. The process id and the
// test name in its path keep tests that run at the same time out of each other's files.
class SheetsTool : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder_ =
            std::filesystem::temp_directory_path() / ("orvotool_sheets_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of this name behind. Clearing it first
        // matters because several tests check that an output does not exist.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The built sheets exported into `png`, ready to be edited and imported.
    std::filesystem::path Exported()
    {
        const std::filesystem::path png = folder_ / "png";
        RunTool({"sheets", "export", png.string()});
        return png;
    }

    std::filesystem::path folder_;
};

// The bytes of a built sheet as they lie in the asset folder, which the exports and imports are
// measured against.
std::vector<std::uint8_t> AssetBytes(const std::string& name)
{
    return orvo_image::ReadFile(std::filesystem::path(ORVO_ASSET_DIR) / (name + ".BMP"));
}

TEST_F(SheetsTool, ExportAndImportGiveTheBuiltBitmapsByteForByte)
{
    struct Source {
        const char* what;
        std::vector<std::string> options;
    };
    // With no options the export takes its built-in sheets, with `--from` it reads the asset
    // folder. Both are held to the same asset files, so the two sources must also agree with each
    // other.
    const Source sources[] = {{"built-in resources", {}}, {"bitmap files", {"--from", ORVO_ASSET_DIR}}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        const std::filesystem::path png = folder_ / "png", bmp = folder_ / "bmp";
        std::vector<std::string> words{"sheets", "export", png.string()};
        words.insert(words.end(), source.options.begin(), source.options.end());
        RunTool(words);
        RunTool({"sheets", "import", png.string(), bmp.string()});
        ASSERT_EQ(SheetSlots().size(), 9u);
        for (const SheetSlot& slot : SheetSlots()) {
            const std::string& name = slot.name;
            SCOPED_TRACE(name);
            const SheetPicture built = DecodeSheetFile(AssetBytes(name), name);
            // An 8-bit bitmap's PNG is its own table and indices, not a true-colour copy.
            IndexedImage exported;
            // ReadIndexedPng reports by its return value whether the PNG is colour-mapped, which
            // must be so exactly when the built bitmap is not true colour. The assertion is fatal
            // because the branch below reads `exported`.
            ASSERT_EQ(orvo_image::ReadIndexedPng(png / (name + ".png"), exported), !built.trueColour);
            if (built.trueColour) {
                EXPECT_EQ(orvo_image::ReadPng(png / (name + ".png")).pixels, built.colour.pixels);
            } else {
                EXPECT_EQ(exported.indices, built.indexed.indices);
                EXPECT_EQ(exported.palette, built.indexed.palette);
                // An editor shows the colour key as transparent, and nothing else.
                const RgbaImage seen = orvo_image::ReadPng(png / (name + ".png"));
                // Mismatches are counted and checked once, so a broken sheet gives one failure and
                // not one for each of its 640 x 480 = 307200 pixels. A pixel counts when just one
                // of "alpha is 0" and "index is 0" holds.
                int wrong = 0;
                for (std::size_t i = 0; i < seen.pixels.size(); ++i)
                    wrong += (seen.pixels[i].a == 0) != (exported.indices[i] == 0);
                EXPECT_EQ(wrong, 0);
            }
            EXPECT_EQ(orvo_image::ReadFile(bmp / (name + ".BMP")), AssetBytes(name));
        }
        // Without this the second source could pass on files the first one left behind.
        std::filesystem::remove_all(png);
        std::filesystem::remove_all(bmp);
    }
}

// A colour-mapped PNG whose table carries alpha (a tRNS chunk), as image editors write them.
void WriteMappedPng(const std::filesystem::path& path, const IndexedImage& image, const std::vector<Rgba>& table)
{
    // Uses libpng's simplified write interface, where the pixels are indices and the table is
    // passed separately. The table goes in as raw memory, so Rgba has to be four bytes in the
    // order r, g, b, a. The row stride of 0 means rows packed without padding.
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = png_uint_32(image.width);
    description.height = png_uint_32(image.height);
    description.format = PNG_FORMAT_RGBA_COLORMAP;
    description.colormap_entries = png_uint_32(table.size());
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size, which the second call then needs for its
    // buffer.
    ASSERT_TRUE(png_image_write_to_memory(&description, nullptr, &size, 0, image.indices.data(), 0, table.data()));
    std::vector<std::uint8_t> bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&description, bytes.data(), &size, 0, image.indices.data(), 0, table.data()));
    // The second call stores the number of bytes it really wrote in `size`, so the buffer is cut
    // to that before it is saved.
    bytes.resize(size);
    orvo_image::WriteFileAtomically(path, bytes);
}

// What a picture edited in a true-colour editor may hold.
RgbaImage Painted(int kind)
{
    RgbaImage picture(SheetWidth(), SheetHeight());
    // The seed depends on the kind alone, 3 giving 23757 and 4 giving 31676, so a failing random
    // picture comes out the same on the next run.
    std::mt19937 random(std::uint32_t(kind) * 7919u);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Rgba& p = picture.At(x, y);
            switch (kind) {
            case 0: // a smooth gradient of many thousand colours, a transparent band
                // The divisors make both ramps reach their ends: x = 639 gives red 255 and y = 479
                // gives green 255. Ten rows out of each sixty are transparent.
                p = {std::uint8_t(x * 255 / 639), std::uint8_t(y * 255 / 479), std::uint8_t((x + y) & 0xFF),
                     std::uint8_t(y % 60 < 10 ? 0 : 255)};
                break;
            case 1: // pure and near black drawn on purpose, next to transparent pixels
                // The left half holds 6 x 5 = 30 dark colours. Where x % 6 and y % 5 are both 0
                // the pixel is opaque pure black, which must stay visible because the right half
                // supplies real transparency.
                p = x < 320 ? Rgba{std::uint8_t(x % 6), 0, std::uint8_t(y % 5), 255} : Rgba{0, 0, 0, 0};
                break;
            case 2: // black and near black with no transparency: only pure black is the key
                // These are 7 x 3 = 21 colours. Opaque black, at x % 7 == 0 and y % 3 == 0, is
                // expected to become the key here, while a neighbour such as (1, 0, 0) must stay
                // visible.
                p = {std::uint8_t(x % 7), std::uint8_t(y % 3), 0, 255};
                break;
            case 3: // alpha on both sides of one half, with random colours under it
                // Odd columns get 127 and even ones 128, so visible and nearly visible pixels
                // alternate along each row. The random colours show that the decision rests on
                // alpha and not on what lies under it.
                p = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()),
                     std::uint8_t(x % 2 ? 127 : 128)};
                break;
            default: // noise in every colour, no transparency at all
                p = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 255};
                break;
            }
        }
    }
    return picture;
}

// Replaces one exported picture with each painted kind in turn and imports the whole set. The
// other pictures stay as exported, which lets the test see that an edit to one sheet leaves
// another unquantised.
TEST_F(SheetsTool, EditedPicturesAreQuantisedAroundTheColourKey)
{
    const std::filesystem::path png = Exported(), bmp = folder_ / "bmp";
    const char* kinds[] = {"gradient with a transparent band", "black on transparent", "black with no alpha",
                           "alpha 127 and 128", "opaque noise"};
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kinds[kind]);
        const RgbaImage picture = Painted(kind);
        orvo_image::WritePng(png / "PAROLA4.png", picture);
        std::vector<SheetImport> report;
        // Calls the import's own steps and not RunTool, because the report is needed. `bmp` is
        // kept between the kinds, so each round writes over the sheets of the one before.
        WriteOutputFiles(bmp, SheetBmpFiles(png, &report));
        // Entry 3 of the report belongs to PAROLA4, the picture just painted, and entry 0 to an
        // untouched one.
        ASSERT_TRUE(report[3].quantised);
        EXPECT_FALSE(report[0].quantised);
        EXPECT_LE(report[3].colours, 256);
        // Read back as the game reads it.
        const IndexedImage sheet = DecodeSheetFile(orvo_image::ReadFile(bmp / "PAROLA4.BMP"), "PAROLA4").indexed;
        ASSERT_EQ(sheet.width, SheetWidth());
        ASSERT_EQ(sheet.height, SheetHeight());
        // Index 0 is the key, so its colour must be black. The mask leaves out the top byte, which
        // is no part of the colour.
        EXPECT_EQ(sheet.palette[0] & 0xFFFFFF, 0u);
        // Without any transparent pixel, black is the key, as in a bitmap.
        const bool hasAlpha =
            std::any_of(picture.pixels.begin(), picture.pixels.end(), [](const Rgba& p) { return p.a < kOpaqueAlpha; });
        // The two counters catch different faults. `wrong` counts pixels whose index says key when
        // the picture says visible, or the reverse. `onKey` counts visible pixels with a proper
        // index whose table colour would still be taken for the key, as could happen to opaque
        // black moved to index 7 with its colour unchanged.
        int wrong = 0, onKey = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const Rgba& p = picture.pixels[i];
            const bool transparent = hasAlpha ? p.a < kOpaqueAlpha : p.r == 0 && p.g == 0 && p.b == 0;
            wrong += transparent != (sheet.indices[i] == 0);
            onKey += !transparent && FallsOnColourKey(sheet.palette[sheet.indices[i]]);
        }
        EXPECT_EQ(wrong, 0) << "pixels whose transparency changed";
        EXPECT_EQ(onKey, 0) << "visible pixels the display would key out";
    }
}

// Calls QuantiseSheet directly on a 64 x 32 picture, which shows that the quantiser itself does
// not insist on the sheet size. Having fewer colours than the table has room for, the picture must
// come through without any rounding.
TEST_F(SheetsTool, QuantisingFewColoursKeepsThemExactly)
{
    RgbaImage picture(64, 32, {0, 0, 0, 0});
    const Rgba colours[] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {250, 250, 250, 255}, {9, 9, 9, 255}};
    // Rows 0 to 7 keep the transparent fill. Below them lie 8 x 8 blocks, so pixel (8, 8) has
    // block sum 1 + 1 = 2 and takes the colour 250, 250, 250.
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            picture.At(x, y) = colours[(x / 8 + y / 8) % 4];
    const IndexedImage out = QuantiseSheet(picture);
    // The count includes the key: four painted colours and the transparent entry make 5.
    EXPECT_EQ(out.colours, 5);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // A transparent pixel is checked by its index, since its colour does not matter. A
            // visible one is checked by its whole table value, so {200, 40, 40} must read back as
            // 0xC82828 with a top byte of 0.
            const Rgba want = picture.At(x, y);
            const std::uint32_t got = out.palette[out.At(x, y)];
            if (want.a == 0)
                EXPECT_EQ(out.At(x, y), 0);
            else
                EXPECT_EQ(got, std::uint32_t(want.r) << 16 | want.g << 8 | want.b) << x << "," << y;
        }
}

TEST_F(SheetsTool, IndexedPicturesWithAFittingTableAreTakenAsTheyAre)
{
    struct Case {
        const char* what;
        std::vector<Rgba> table;
        bool quantised;
    };
    // Pixels use indices 0..3 in stripes.
    const Case cases[] = {
        {"four opaque colours, none black",
         {{90, 10, 10, 255}, {10, 90, 10, 255}, {10, 10, 90, 255}, {1, 2, 3, 255}},
         false},
        {"entry 0 black and transparent",
         {{0, 0, 0, 0}, {10, 90, 10, 255}, {10, 10, 90, 255}, {200, 0, 0, 255}},
         false},
        {"a transparent entry other than 0",
         {{0, 0, 0, 255}, {10, 90, 10, 0}, {10, 10, 90, 255}, {200, 0, 0, 255}},
         true},
        {"entry 0 transparent but not black",
         {{5, 80, 5, 0}, {10, 90, 10, 255}, {10, 10, 90, 255}, {200, 0, 0, 255}},
         true},
    };
    // Exported once for all the cases, as each of them overwrites AUX1.png alone and the other
    // pictures stay valid.
    const std::filesystem::path png = Exported();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IndexedImage image(SheetWidth(), SheetHeight());
        // Squares of 16 pixels run through the indices 0 to 3, so each table entry is in use and
        // none can be dropped unnoticed.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.At(x, y) = std::uint8_t((x / 16 + y / 16) % 4);
        WriteMappedPng(png / "AUX1.png", image, c.table);
        std::vector<SheetImport> report;
        const std::vector<OutputFile> files = SheetBmpFiles(png, &report);
        // AUX1 is the last sheet, so both the report and the file list have it at the back.
        EXPECT_EQ(report.back().quantised, c.quantised);
        const IndexedImage sheet = DecodeSheetFile(files.back().bytes, "AUX1").indexed;
        // A table taken as it is must keep both its indices and its colours, since renumbering
        // would already be a change.
        if (!c.quantised) {
            EXPECT_EQ(sheet.indices, image.indices);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(sheet.palette[std::size_t(i)], std::uint32_t(c.table[std::size_t(i)].r) << 16 |
                                                             c.table[std::size_t(i)].g << 8 |
                                                             c.table[std::size_t(i)].b);
        } else {
            // After quantising, the indices may differ and only transparency is compared. In the
            // third case entry 0 is opaque black and entry 1 transparent, so pixels of index 1
            // must move to 0 and those of index 0 must leave it.
            for (std::size_t i = 0; i < image.indices.size(); ++i)
                ASSERT_EQ(sheet.indices[i] == 0, c.table[image.indices[i]].a == 0) << "pixel " << i;
        }
    }
}

// Each case spoils one picture of an otherwise good set, so the import has to check them all
// before it writes anything.
TEST_F(SheetsTool, PicturesThatCannotBeSheetsAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil; // given the PNG of PAROLA6
        std::vector<std::string> message;
    };
    const Case cases[] = {
        {"too narrow",
         [](const auto& p) { orvo_image::WritePng(p, RgbaImage(639, 480)); },
         {"PAROLA6.png", "639 x 480", "640 x 480"}},
        {"too tall",
         [](const auto& p) { orvo_image::WritePng(p, IndexedImage(640, 481)); },
         {"PAROLA6.png", "640 x 481", "640 x 480"}},
        {"one pixel",
         [](const auto& p) { orvo_image::WritePng(p, RgbaImage(1, 1)); },
         {"PAROLA6.png", "1 x 1", "640 x 480"}},
        {"missing", [](const auto& p) { std::filesystem::remove(p); }, {"PAROLA6.png", "missing"}},
        {"not a PNG",
         [](const auto& p) {
             // Four bytes that begin like a bitmap, to show that the content is looked at and not
             // just the file name.
             orvo_image::WriteFileAtomically(p, {'B', 'M', 0, 0});
         },
         {"PAROLA6.png", "not a PNG"}},
        {"cut short",
         [](const auto& p) {
             std::vector<std::uint8_t> bytes = orvo_image::ReadFile(p);
             // The first half still carries the PNG signature, so this picture has to be refused
             // at a later point than the one that is no PNG at all.
             bytes.resize(bytes.size() / 2);
             orvo_image::WriteFileAtomically(p, bytes);
         },
         {"PAROLA6.png"}},
    };
    const std::filesystem::path clean = Exported();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path png = folder_ / "spoilt", bmp = folder_ / "bmp";
        // The copy fails if its files are already there, which is why `spoilt` is removed at the
        // end of each round.
        std::filesystem::copy(clean, png);
        c.spoil(png / "PAROLA6.png");
        try {
            RunTool({"sheets", "import", png.string(), bmp.string()});
            // Reached only if the import accepted the picture. An exception of another type than
            // ToolError is not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& error) {
            for (const std::string& part : c.message)
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
        }
        EXPECT_FALSE(std::filesystem::exists(bmp)) << "an output was left behind";
        std::filesystem::remove_all(png);
    }
}

// Covers both sides of one rule: a tile sheet that arrives in true colour is brought back to 8
// bits, while the background in AUX1 keeps its true colour down to the byte.
TEST_F(SheetsTool, TrueColourBitmapsBecomeEightBitSheetsButTheBackgroundStaysTrueColour)
{
    const std::filesystem::path from = folder_ / "from", png = folder_ / "png", bmp = folder_ / "bmp";
    std::filesystem::create_directories(from);
    for (const SheetSlot& slot : SheetSlots())
        std::filesystem::copy_file(std::filesystem::path(ORVO_ASSET_DIR) / (slot.name + ".BMP"),
                                   from / (slot.name + ".BMP"));
    // A tile sheet saved in true colour, as a paint program may save it.
    const IndexedImage parola2 = DecodeSheetFile(AssetBytes("PAROLA2"), "PAROLA2").indexed;
    // Spreads the palette colours out into pixels, 0xC82828 becoming 200, 40, 40. Alpha is 255
    // throughout, so on import nothing but black can mark the key.
    RgbaImage colour(parola2.width, parola2.height);
    for (std::size_t i = 0; i < colour.pixels.size(); ++i) {
        const std::uint32_t c = parola2.palette[parola2.indices[i]];
        colour.pixels[i] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255};
    }
    orvo_image::WriteFileAtomically(from / "PAROLA2.BMP", orvo_image::EncodeBmp24(colour));
    RunTool({"sheets", "export", png.string(), "--from", from.string()});
    RunTool({"sheets", "import", png.string(), bmp.string()});

    const SheetPicture sheet = DecodeSheetFile(orvo_image::ReadFile(bmp / "PAROLA2.BMP"), "PAROLA2");
    // Fatal, because the loop below reads the indexed half of the result.
    ASSERT_FALSE(sheet.trueColour);
    // The sheet's own colours come back; its black background is the key again.
    int changed = 0;
    for (std::size_t i = 0; i < colour.pixels.size(); ++i) {
        const Rgba want = colour.pixels[i];
        changed += sheet.indexed.palette[sheet.indexed.indices[i]] !=
                   (std::uint32_t(want.r) << 16 | std::uint32_t(want.g) << 8 | want.b);
    }
    // Quantising may move a few colours, so up to one pixel in a hundred is tolerated: fewer than
    // 3072 of the 307200.
    EXPECT_LT(changed, int(colour.pixels.size() / 100)) << "pixels whose colour moved";
    const SheetPicture background = DecodeSheetFile(orvo_image::ReadFile(bmp / "AUX1.BMP"), "AUX1");
    EXPECT_TRUE(background.trueColour);
    EXPECT_EQ(orvo_image::ReadFile(bmp / "AUX1.BMP"), AssetBytes("AUX1"));
}

// The cases share one folder and run in order. Each one that spoils something acts on PAROLA2.BMP,
// and the later ones write that file anew, so a single bitmap is at fault at any time.
TEST_F(SheetsTool, ExportFromAFolderNeedsEveryBitmap)
{
    const std::filesystem::path from = folder_ / "from", png = folder_ / "png";
    std::filesystem::create_directories(from);
    for (const SheetSlot& slot : SheetSlots())
        std::filesystem::copy_file(std::filesystem::path(ORVO_ASSET_DIR) / (slot.name + ".BMP"),
                                   from / (slot.name + ".BMP"));
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string message;
    };
    const Case cases[] = {
        {"a folder that is not there", [] {}, "nowhere: no such folder"},
        {"a bitmap missing", [&] { std::filesystem::remove(from / "PAROLA2.BMP"); }, "PAROLA2.BMP: missing"},
        {"a bitmap of the wrong size",
         [&] { orvo_image::WriteFileAtomically(from / "PAROLA2.BMP", orvo_image::EncodeBmp(IndexedImage(320, 480))); },
         "PAROLA2.BMP: the bitmap is 320 x 480 pixels; a sheet must be 640 x 480"},
        {"not a bitmap",
         [&] {
             orvo_image::WriteFileAtomically(from / "PAROLA2.BMP", {1, 2, 3});
         },
         "PAROLA2.BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // The expected message also picks the folder: the case whose message starts with "nowhere"
        // is pointed at a path that was never created, the others at the spoilt copy.
        const std::string source = c.message.starts_with("nowhere") ? (folder_ / "nowhere").string() : from.string();
        try {
            RunTool({"sheets", "export", png.string(), "--from", source});
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // Checked after each case, because `png` is never cleared here and an output from one
        // refusal would otherwise mix with the next.
        EXPECT_FALSE(std::filesystem::exists(png)) << "an output was left behind";
    }
}

} // namespace
