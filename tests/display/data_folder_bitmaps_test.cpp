// Loose bitmaps from the data folder and beside the program: where they stand in the search
// at first load, at reload and for the palette, and the display's sheets taken from them.
#include "display/DDUtils.h"
#include "support/bmp_bytes.h"
#include "support/data_folder_fixture.h"
#include "support/display_fixture.h"
#include "support/surface_probe.h"

#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// One colour stands for one place a picture can come from, so a single pixel of the loaded surface
// tells which source won. The channels are all 00 or FF, so no two of these colours become equal
// when the low bits are masked off.
constexpr std::uint32_t kResourceRed = 0xFF0000;
constexpr std::uint32_t kDataBmpGreen = 0x00FF00;
constexpr std::uint32_t kDataDatBlue = 0x0000FF;
constexpr std::uint32_t kProgramBmpCyan = 0x00FFFF;
constexpr std::uint32_t kProgramDatMagenta = 0xFF00FF;
constexpr std::uint32_t kHereBmpWhite = 0xFFFFFF;
constexpr std::uint32_t kHereDatYellow = 0xFFFF00;

// Returns the bytes of a whole BMP file, ready to be written to a folder. The default of 4 x 4 is
// smaller than the surfaces it is loaded into, so a correct result also needs the picture to be
// stretched.
std::vector<std::uint8_t> Solid(std::uint32_t rgb, int width = 4, int height = 4)
{
    fixture::BmpPicture b = fixture::MakePicture(width, height, 24);
    b.pixels.assign(std::size_t(width * height), rgb);
    return fixture::EncodeBmp(b);
}

// A 2 x 2 8-bit picture whose colour table holds the two colours given.
fixture::BmpPicture TwoColours(std::uint32_t first, std::uint32_t second)
{
    fixture::BmpPicture b = fixture::MakePicture(2, 2, 8);
    b.palette = {first, second};
    b.pixels = {0, 1, 1, 0};
    return b;
}

// The table entry keeps bare pointers to the name and to the encoded bytes. The bytes are kept
// alive here, but the name is not, so pass a string literal.
void Register(const char* name, const fixture::BmpPicture& picture)
{
    // Resources live for the whole run, as the generated table does.
    static std::vector<std::unique_ptr<std::vector<std::uint8_t>>> bytes;
    // Both lists hold pointers to separate allocations, so growing a list on a later call does not
    // move the tables or bytes registered earlier.
    static std::vector<std::unique_ptr<platform::EmbeddedResource[]>> tables;
    bytes.push_back(std::make_unique<std::vector<std::uint8_t>>(fixture::EncodeBitmapResource(picture)));
    // The table is handed over without a length; the all-null second entry marks its end.
    tables.push_back(std::unique_ptr<platform::EmbeddedResource[]>(
        new platform::EmbeddedResource[2]{{name, RT_BITMAP, bytes.back()->data(), bytes.back()->size(), nullptr},
                                          {nullptr, nullptr, nullptr, 0, nullptr}}));
    platform::RegisterEmbeddedResources(tables.back().get());
}

void RegisterOnce()
{
    // SetUp runs before every test, but a static local is initialised once per process, so the two
    // resources are registered a single time however many tests run.
    static const bool registered = [] {
        fixture::BmpPicture red = fixture::MakePicture(4, 4, 24);
        red.pixels.assign(16, kResourceRed);
        Register("DFPIC", red);
        // The six channel bytes all differ, so a swapped channel or a swapped entry would show in
        // the palette test.
        Register("DFPAL", TwoColours(0x102030, 0x405060));
        return true;
    }();
    (void)registered;
}

// The loose files a case lays out: in the data folder (named in capitals, as the sheet tools
// write them), beside the program, and in the current folder, which is never read.
struct Files {
    // The case tables fill these flags by position, so their order must stay: data folder,
    // program, current folder, with .BMP before .DAT in each pair.
    bool dataBmp = false;
    bool dataDat = false;
    bool programBmp = false;
    bool programDat = false;
    bool hereBmp = false;
    bool hereDat = false;
};

// Each test gets its own DirectDraw object and its own three scratch folders; the registered
// resources are shared by the whole run.
class DataFolderBitmapsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        RegisterOnce();
        IDirectDraw7* dd = nullptr;
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr), DD_OK);
        // The create call returns a reference that the caller owns, so it is adopted and not
        // counted a second time.
        directDraw = ComPtr<IDirectDraw7>::Adopt(dd);
    }

    // Brings the three folders to exactly the state asked for. The cases of one test share the
    // folders, so a file left from an earlier case could win over the one being tested; both
    // spellings are removed first because they are different files where names are case-sensitive.
    void Lay(const Files& files)
    {
        // The list type is spelled out because the three addresses have different types and no
        // common one could be deduced.
        for (const ScratchFolder* folder : std::initializer_list<const ScratchFolder*>{&data, &program, &here})
            for (const char* name : {"DFPIC.BMP", "DFPIC.DAT", "DfPic.BMP", "DfPic.DAT"})
                folder->Remove(name);
        if (files.dataBmp)
            data.Write("DFPIC.BMP", Solid(kDataBmpGreen));
        if (files.dataDat)
            data.Write("DFPIC.DAT", Solid(kDataDatBlue));
        // The spelling varies on purpose across these files, while the tests ask for "DfPic": the
        // lookup has to find a file whatever the case of its name.
        if (files.programBmp)
            program.Write("DfPic.BMP", Solid(kProgramBmpCyan));
        if (files.programDat)
            program.Write("DFPIC.DAT", Solid(kProgramDatMagenta));
        if (files.hereBmp)
            here.Write("DfPic.BMP", Solid(kHereBmpWhite));
        if (files.hereDat)
            here.Write("DfPic.DAT", Solid(kHereDatYellow));
    }

    ComPtr<IDirectDraw7> directDraw;
    ScratchDataFolder data;
    ScratchProgramFolder program;
    ScratchCurrentFolder here;
};

// Clears the low three bits of each channel, which a 16-bit surface cannot hold exactly: a stored
// FF may read back as F8 or FF, and both become F8. Expected colours need the same mask.
std::uint32_t Shown(IDirectDrawSurface7* surface)
{
    return probe::Rgb(surface, 3, 3) & 0xF8F8F8;
}

TEST_F(DataFolderBitmapsTest, FirstLoadTakesTheDataFolderThenBesideTheProgramThenTheResource)
{
    struct Case {
        const char* what;
        Files files;
        std::uint32_t shown;
    };
    // Each of the first five rows drops the winner of the row before, which walks down the search
    // order: data .BMP, data .DAT, program .BMP, program .DAT, resource.
    const Case cases[] = {
        {"everything", {true, true, true, true, true, true}, kDataBmpGreen},
        {"the data folder's .DAT", {false, true, true, true, true, true}, kDataDatBlue},
        {"nothing in the data folder", {false, false, true, true, true, true}, kProgramBmpCyan},
        {"only the .DAT beside the program", {false, false, false, true, true, true}, kProgramDatMagenta},
        {"only the current folder's files", {false, false, false, false, true, true}, kResourceRed},
        {"no loose file", {}, kResourceRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.files);
        ComPtr<IDirectDrawSurface7> surface;
        LoadBitmapSurface(directDraw.Get(), "DfPic", 8, 8, true, surface);
        ASSERT_TRUE(surface);
        EXPECT_EQ(Shown(surface.Get()), c.shown & 0xF8F8F8);
    }
}

// A surface lost and restored must show again what its first load put there.
TEST_F(DataFolderBitmapsTest, ReloadTakesTheLooseFilesBeforeTheResourceAsTheFirstLoadDoes)
{
    struct Case {
        const char* what;
        Files files;
        std::uint32_t shown;
    };
    const Case cases[] = {
        {"the data folder's .BMP", {true, true, true, true, true, false}, kDataBmpGreen},
        {"the data folder's .DAT", {false, true, true, false, true, false}, kDataDatBlue},
        {"nothing in the data folder", {false, false, true, true, true, true}, kProgramBmpCyan},
        {"the .DAT beside the program", {false, false, false, true, true, true}, kProgramDatMagenta},
        {"only the current folder's files", {false, false, false, false, true, true}, kResourceRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<IDirectDrawSurface7> surface;
        // The empty name gives a blank surface, made before the files are laid out, so the colour
        // seen afterwards can come from nothing but the reload.
        LoadBitmapSurface(directDraw.Get(), "", 8, 8, true, surface);
        ASSERT_TRUE(surface);
        Lay(c.files);
        ReloadBitmapSurface(surface.Get(), "DfPic");
        EXPECT_EQ(Shown(surface.Get()), c.shown & 0xF8F8F8);
    }
}

TEST_F(DataFolderBitmapsTest, ThePaletteComesFromTheLooseBitmapBeforeTheResource)
{
    // Loads the palette afresh on each call and flattens its first two entries to six ints, which
    // can be compared and printed, unlike PALETTEENTRY.
    auto firstTwo = [&] {
        ComPtr<IDirectDrawPalette> palette;
        LoadPalette(directDraw.Get(), "DfPal", palette);
        std::array<PALETTEENTRY, 2> e{};
        EXPECT_TRUE(palette);
        // An ASSERT would return without a value, which a lambda with a result cannot do, so a
        // null palette is guarded by hand and yields zeros.
        if (palette) {
            EXPECT_EQ(palette->GetEntries(0, 0, 2, e.data()), DD_OK);
        }
        return std::array<int, 6>{e[0].peRed, e[0].peGreen, e[0].peBlue, e[1].peRed, e[1].peGreen, e[1].peBlue};
    };
    // Files are added from the weakest place to the strongest with none removed, so each new
    // answer shows one source overtaking the last. The file in the current folder must change
    // nothing.
    here.Write("DfPal.BMP", fixture::EncodeBmp(TwoColours(0x0A0B0C, 0x0D0E0F)));
    EXPECT_EQ(firstTwo(), (std::array<int, 6>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60})) << "the resource";
    program.Write("DFPAL.BMP", fixture::EncodeBmp(TwoColours(0x112233, 0x445566)));
    EXPECT_EQ(firstTwo(), (std::array<int, 6>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66})) << "the file beside the program";
    data.Write("DFPAL.BMP", fixture::EncodeBmp(TwoColours(0xA0B0C0, 0xD0E0F0)));
    EXPECT_EQ(firstTwo(), (std::array<int, 6>{0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0})) << "the data folder's file";
}

class DataFolderSheetsTest : public DisplayTest {};

// The display's own names meet the files the sheet tools write: PAROLA2.BMP is the second
// sheet, the data folder's before the one beside the program, and the sheets neither has are
// the built-in ones.
TEST_F(DataFolderSheetsTest, ASheetInTheFolderOrBesideTheProgramReplacesItsBuiltInOneAlone)
{
    // The point (320, 240) lies outside a 64 x 48 picture, so a loose sheet's colour gets there
    // only by stretching.
    auto shownAt = [&](int sheet) { return probe::Rgb(device->Sheets[std::size_t(sheet)].Get(), 320, 240); };
    // The first set-up runs before any loose sheet is written and records what the built-in sheets
    // show.
    ASSERT_TRUE(device->Setup(Settings(false))) << device->ErrorText;
    const std::uint32_t ownFirst = shownAt(1);
    const std::uint32_t ownSecond = shownAt(2);
    const std::uint32_t ownThird = shownAt(3);
    device->ReleaseSurfaces();

    constexpr std::uint32_t kMagenta = 0xF800F8;
    constexpr std::uint32_t kCyan = 0x00F8F8;
    // If a built-in sheet already had the loose colour at this point, the later comparison would
    // prove nothing.
    ASSERT_NE(ownSecond, kMagenta);
    ASSERT_NE(ownThird, kCyan);
    ScratchProgramFolder program;
    program.Write("PAROLA2.BMP", Solid(0x00F800, 64, 48));
    program.Write("PAROLA3.BMP", Solid(kCyan, 64, 48));
    ScratchDataFolder data;
    data.Write("PAROLA2.BMP", Solid(kMagenta, 64, 48));
    // The new device is constructed before the assignment destroys the old one, whose surfaces
    // were released above.
    device = std::make_unique<TGxDirectDraw>(form->Handle(), true);
    ASSERT_TRUE(device->Setup(Settings(false))) << device->ErrorText;
    EXPECT_EQ(shownAt(2) & 0xF8F8F8, kMagenta);
    EXPECT_EQ(shownAt(3) & 0xF8F8F8, kCyan);
    // Compared without a mask, as both values are read from the same built-in sheet: replacing
    // sheets 2 and 3 must leave sheet 1 alone.
    EXPECT_EQ(shownAt(1), ownFirst);
}

} // namespace
