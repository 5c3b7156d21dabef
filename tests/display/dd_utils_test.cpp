// Bitmap surfaces from files and resources, their reload order, and palettes.
#include "display/DDUtils.h"
#include "platform/gdi/gdi.h"
#include "platform/win/resources.h"
#include "platform/win/sysutils.h"
#include "support/bmp_bytes.h"
#include "support/data_folder_fixture.h"
#include "support/page_presence.h"
#include "support/surface_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// A width x height 24-bit picture of one colour.
fixture::BmpPicture Solid(int width, int height, std::uint32_t rgb)
{
    fixture::BmpPicture b = fixture::MakePicture(width, height, 24);
    b.pixels.assign(std::size_t(width * height), rgb);
    return b;
}

// Resource data lives for the whole run, as generated resource tables do.
const std::vector<std::uint8_t>& Keep(std::vector<std::uint8_t> bytes)
{
    // The vectors are allocated separately, so a reference returned earlier stays valid when this
    // list grows.
    static std::vector<std::unique_ptr<std::vector<std::uint8_t>>> kept;
    kept.push_back(std::make_unique<std::vector<std::uint8_t>>(std::move(bytes)));
    return *kept.back();
}

// Makes a one-entry resource table for the picture. The entry points at the kept bytes and at the
// caller's name, so the name must last as long as the table; the tests pass literals.
void RegisterBitmap(const char* name, const fixture::BmpPicture& bmp)
{
    const auto& data = Keep(fixture::EncodeBitmapResource(bmp));
    static std::vector<std::unique_ptr<platform::EmbeddedResource[]>> tables;
    // The null entry ends the table, which is registered without a count.
    tables.push_back(std::unique_ptr<platform::EmbeddedResource[]>(new platform::EmbeddedResource[2]{
        {name, RT_BITMAP, data.data(), data.size(), nullptr}, {nullptr, nullptr, nullptr, 0, nullptr}}));
    platform::RegisterEmbeddedResources(tables.back().get());
}

// A 2 x 2 picture whose colour table has `entries` entries; `counted` puts their number in
// the header (otherwise 0, meaning 2^bits).
fixture::BmpPicture Palettised(int bits, bool counted, int entries)
{
    fixture::BmpPicture b = fixture::MakePicture(2, 2, bits);
    b.countColours = counted;
    // Entry i is red 7i, green 3i and blue 255 - i, each cut to a byte, so entry 2 is (14, 6,
    // 253). Three different slopes make a swapped channel or a shifted index visible.
    for (int i = 0; i < entries; ++i)
        b.palette.push_back(std::uint32_t(((i * 7) & 0xFF) << 16 | ((i * 3) & 0xFF) << 8 | ((255 - i) & 0xFF)));
    b.pixels = {0, 1, 1, 0};
    return b;
}

// Holds a fresh DirectDraw object and an empty program folder for each test. Registered resources
// outlive a test, so the tests use different resource names to keep out of each other's way.
class DDUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        IDirectDraw7* dd = nullptr;
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr), DD_OK);
        directDraw = ComPtr<IDirectDraw7>::Adopt(dd);
    }

    // Reads the full 256 entries, including those a short colour table did not fill. The array
    // starts zeroed, so a failed read does not compare garbage.
    std::array<PALETTEENTRY, 256> Entries(IDirectDrawPalette* palette)
    {
        std::array<PALETTEENTRY, 256> e{};
        EXPECT_EQ(palette->GetEntries(0, 0, 256, e.data()), DD_OK);
        return e;
    }

    ComPtr<IDirectDraw7> directDraw;
    // Loose files are looked up beside the program: each test lays out its own.
    ScratchProgramFolder program;
};

} // namespace

TEST(CubeEntry, ThreeThreeTwoCube)
{
    struct Case {
        int index;
        BYTE r, g, b;
    };
    const Case cases[] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {73, 72, 72, 85}, {3, 0, 0, 255}, {0xE0, 255, 0, 0}};
    for (const Case& c : cases) {
        PALETTEENTRY e = CubeEntry(c.index);
        // Widened to int so that a failure prints numbers; BYTE values would be printed as
        // characters.
        EXPECT_EQ((std::array<int, 4>{e.peRed, e.peGreen, e.peBlue, e.peFlags}), (std::array<int, 4>{c.r, c.g, c.b, 0}))
            << c.index;
    }
}

TEST_F(DDUtilsTest, TheResourceIsScaledToTheWantedSize)
{
    // Registered in capitals and asked for in mixed case, so the resource lookup must ignore case
    // as well.
    RegisterBitmap("UTILPIC1", Solid(4, 3, 0xFF0000));
    ComPtr<IDirectDrawSurface7> surface;
    LoadBitmapSurface(directDraw.Get(), "UtilPic1", 40, 30, true, surface);
    ASSERT_TRUE(surface);
    DDSURFACEDESC2 desc{};
    surface->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, 40u);
    EXPECT_EQ(desc.dwHeight, 30u);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    // The last pixel of the 40 x 30 surface lies far outside the 4 x 3 picture, so it is red only
    // if the stretch reaches the corner.
    EXPECT_EQ(probe::Rgb(surface.Get(), 39, 29) & 0xF8F8F8, 0xF80000u);
}

// A sheet built into the program gives its bytes' pages back once it is in a surface, and
// a reload after a loss (the bytes read in again) gives the same pixels.
TEST_F(DDUtilsTest, BuiltInSheetBytesAreGivenBackAndReloadTheSame)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, "PAROLA1", RT_BITMAP);
    ASSERT_NE(resource, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource)));
    // Pages at the ends of the data may be shared with neighbouring data and stay present for that
    // reason; a page in the middle belongs to the sheet.
    const std::uint8_t* middle = bytes + SizeofResource(module, resource) / 2;
    ComPtr<IDirectDrawSurface7> surface;
    LoadBitmapSurface(directDraw.Get(), "PAROLA1", 640, 480, true, surface);
    ASSERT_TRUE(surface);
    // This has to come before anything reads the bytes again, since touching the page would bring
    // it back.
    EXPECT_FALSE(test_support::PagePresent(middle));
    // Copies the surface memory row by pitch, so any padding at the row ends is part of the
    // comparison. The copy is taken before the unlock, after which the pointer may no longer be
    // used.
    auto pixels = [&] {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        const auto* rows = static_cast<const std::uint8_t*>(desc.lpSurface);
        std::vector<std::uint8_t> copy(rows, rows + std::size_t(desc.lPitch) * desc.dwHeight);
        surface->Unlock(nullptr);
        return copy;
    };
    const std::vector<std::uint8_t> loaded = pixels();
    // A sheet of zeros would match the wiped surface below, and the test would pass even if the
    // reload did nothing.
    ASSERT_NE(std::count(loaded.begin(), loaded.end(), 0), std::ptrdiff_t(loaded.size())) << "a blank sheet";
    // The fill colour is the zero left by the initialiser. Wiping the surface stands for the loss
    // of its contents.
    DDBLTFX fill{};
    fill.dwSize = sizeof(fill);
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DD_OK);
    ReloadBitmapSurface(surface.Get(), "PAROLA1");
    EXPECT_TRUE(pixels() == loaded);
}

// A reload takes the same file as the first load: a surface lost and restored shows the
// picture it had.
TEST_F(DDUtilsTest, ALooseFileWinsOverTheResourceAtFirstLoadAndAtReload)
{
    RegisterBitmap("UTILPIC2", Solid(4, 4, 0xFF0000));
    program.Write("UtilPic2.BMP", fixture::EncodeBmp(Solid(4, 4, 0x00FF00)));
    program.Write("UtilPic2.DAT", fixture::EncodeBmp(Solid(4, 4, 0x0000FF)));
    ComPtr<IDirectDrawSurface7> surface;
    LoadBitmapSurface(directDraw.Get(), "UtilPic2", 8, 8, true, surface);
    ASSERT_TRUE(surface);
    EXPECT_EQ(probe::Rgb(surface.Get(), 3, 3) & 0xF8F8F8, 0x00F800u) << ".BMP first";

    program.Remove("UtilPic2.BMP");
    // The surface pointer still holds the green picture here; the second load has to replace it
    // with what the .DAT gives.
    LoadBitmapSurface(directDraw.Get(), "UtilPic2", 8, 8, true, surface);
    EXPECT_EQ(probe::Rgb(surface.Get(), 3, 3) & 0xF8F8F8, 0x0000F8u) << "then .DAT";

    // Without this wipe, the blue from the load above would satisfy the check even if the reload
    // did nothing.
    probe::Fill(surface.Get(), 0);
    ReloadBitmapSurface(surface.Get(), "UtilPic2");
    EXPECT_EQ(probe::Rgb(surface.Get(), 3, 3) & 0xF8F8F8, 0x0000F8u) << "a reload takes the same .DAT";

    // The search is made anew at each reload: a .BMP that appears later wins, although the surface
    // was last filled from the .DAT.
    program.Write("UtilPic2.BMP", fixture::EncodeBmp(Solid(4, 4, 0x00FF00)));
    ReloadBitmapSurface(surface.Get(), "UtilPic2");
    EXPECT_EQ(probe::Rgb(surface.Get(), 3, 3) & 0xF8F8F8, 0x00F800u) << "and the .BMP before it";

    program.Remove("UtilPic2.BMP");
    program.Remove("UtilPic2.DAT");
    ReloadBitmapSurface(surface.Get(), "UtilPic2");
    EXPECT_EQ(probe::Rgb(surface.Get(), 3, 3) & 0xF8F8F8, 0xF80000u) << "without either, the resource";
}

TEST_F(DDUtilsTest, ReloadFallsBackToTheFileAndLeavesTheSurfaceWhenNothingLoads)
{
    ComPtr<IDirectDrawSurface7> surface;
    LoadBitmapSurface(directDraw.Get(), "", 6, 5, true, surface);
    ASSERT_TRUE(surface) << "an empty name makes a blank surface of the wanted size";
    DDSURFACEDESC2 desc{};
    surface->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, 6u);
    EXPECT_EQ(desc.dwHeight, 5u);

    // An arbitrary marker value. When neither a file nor a resource is found, the reload must
    // leave it in place, and it is read back raw, so the comparison is exact.
    probe::Fill(surface.Get(), 0x1234);
    ReloadBitmapSurface(surface.Get(), "UtilNothing");
    EXPECT_EQ(probe::Raw(surface.Get(), 2, 2), 0x1234u);

    // There is no resource of this name, so the picture can come from the file alone. Its 2 x 2
    // pixels must reach (5, 4), the last pixel of the 6 x 5 surface.
    program.Write("UtilOnlyFile.BMP", fixture::EncodeBmp(Solid(2, 2, 0xFFFFFF)));
    ReloadBitmapSurface(surface.Get(), "UtilOnlyFile");
    EXPECT_EQ(probe::Rgb(surface.Get(), 5, 4) & 0xF8F8F8, 0xF8F8F8u) << "stretched over the whole surface";
}

TEST_F(DDUtilsTest, NoBitmapNoSurface)
{
    ComPtr<IDirectDrawSurface7> surface;
    // Starting from a valid surface shows that a load which finds nothing clears the pointer and
    // does not leave the old surface in it. An empty name is a different case: it asks for a blank
    // surface.
    LoadBitmapSurface(directDraw.Get(), "", 4, 4, true, surface);
    ASSERT_TRUE(surface);
    LoadBitmapSurface(directDraw.Get(), "UtilMissing", 4, 4, true, surface);
    EXPECT_FALSE(surface);
}

TEST_F(DDUtilsTest, CopyBitmapToSurfaceStretchesTheWholeBitmap)
{
    // The black fill is replaced at once: the left pixel is red and the right one blue.
    fixture::BmpPicture two = Solid(2, 1, 0);
    two.pixels = {0xFF0000, 0x0000FF};
    program.Write("UtilTwo.BMP", fixture::EncodeBmp(two));
    ComPtr<IDirectDrawSurface7> surface;
    LoadBitmapSurface(directDraw.Get(), "", 10, 4, true, surface);
    ASSERT_TRUE(surface);
    // The bitmap is loaded directly, without the display's own search, so the test owns the handle
    // and has to delete it.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, (program.Path() / "UtilTwo.BMP").c_str(), IMAGE_BITMAP, 0,
                                                     0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    // With all four numbers zero, the whole bitmap is expected to cover the whole surface. Two
    // pixels over ten columns give five each: columns 0 to 4 are red and 5 to 9 blue, so the
    // checks sit on both sides of the seam.
    CopyBitmapToSurface(surface.Get(), bitmap, 0, 0, 0, 0);
    DeleteObject(bitmap);
    EXPECT_EQ(probe::Rgb(surface.Get(), 0, 0) & 0xF8F8F8, 0xF80000u);
    EXPECT_EQ(probe::Rgb(surface.Get(), 4, 3) & 0xF8F8F8, 0xF80000u);
    EXPECT_EQ(probe::Rgb(surface.Get(), 5, 0) & 0xF8F8F8, 0x0000F8u);
    EXPECT_EQ(probe::Rgb(surface.Get(), 9, 3) & 0xF8F8F8, 0x0000F8u);
    CopyBitmapToSurface(nullptr, bitmap, 0, 0, 0, 0);
    // There is no result to check: a null bitmap just has to be accepted without a crash.
    CopyBitmapToSurface(surface.Get(), nullptr, 0, 0, 0, 0);
}

TEST_F(DDUtilsTest, PaletteFromAResourceOverlaysTheCube)
{
    struct Case {
        const char* name;
        int bits;
        bool counted;
        int tableEntries;
        int expectedFromTable;
    };
    // An uncounted table has 2^bits entries, 256 or 16. A counted one has the number in its
    // header, here 5, so entries 5 to 255 must come from the cube.
    const Case cases[] = {
        {"UTILPAL8", 8, false, 256, 256},
        {"UTILPAL4", 4, false, 16, 16},
        {"UTILPALUSED", 8, true, 5, 5},
    };
    for (const Case& c : cases) {
        RegisterBitmap(c.name, Palettised(c.bits, c.counted, c.tableEntries));
        ComPtr<IDirectDrawPalette> palette;
        LoadPalette(directDraw.Get(), c.name, palette);
        ASSERT_TRUE(palette) << c.name;
        auto e = Entries(palette.Get());
        for (int i = 0; i < 256; ++i) {
            // The casts wrap as the masks in Palettised do: entry 40 has red 280, which becomes
            // 24.
            PALETTEENTRY want =
                i < c.expectedFromTable ? PALETTEENTRY{BYTE(i * 7), BYTE(i * 3), BYTE(255 - i), 0} : CubeEntry(i);
            ASSERT_EQ((std::array<int, 4>{e[i].peRed, e[i].peGreen, e[i].peBlue, e[i].peFlags}),
                      (std::array<int, 4>{want.peRed, want.peGreen, want.peBlue, want.peFlags}))
                << c.name << " entry " << i;
        }
    }
}

// Entries missing from the data must fall back to the cube, whatever number the header gives.
TEST_F(DDUtilsTest, PaletteNeverReadsPastAShortResource)
{
    // The header promises 256 colours; the data stops after four of them.
    std::vector<std::uint8_t> bytes = fixture::EncodeBitmapResource(Palettised(8, true, 256));
    // A 40-byte header plus four entries of 4 bytes leaves 56 bytes.
    bytes.resize(40 + 4 * 4);
    // The table below points into these bytes, so they need to last for the whole run like the
    // table itself.
    const auto& kept = Keep(bytes);
    static const platform::EmbeddedResource table[] = {{"UTILSHORT", RT_BITMAP, kept.data(), kept.size(), nullptr},
                                                       {nullptr, nullptr, nullptr, 0, nullptr}};
    platform::RegisterEmbeddedResources(table);
    ComPtr<IDirectDrawPalette> palette;
    LoadPalette(directDraw.Get(), "UTILSHORT", palette);
    ASSERT_TRUE(palette);
    auto e = Entries(palette.Get());
    // Entry 3 is the last one present, with red 3 * 7 = 21. Entry 4 would have red 28 if it came
    // from the full table; the cube gives 0.
    EXPECT_EQ(e[3].peRed, 21);
    EXPECT_EQ(e[4].peRed, CubeEntry(4).peRed);
}

TEST_F(DDUtilsTest, PaletteFromAFileSwapsToRedGreenBlue)
{
    // The file is 74 bytes long: 14 and 40 of headers, 12 of colour table and two padded rows of
    // 4. Entry 100 would start at byte 54 + 400, far past the end.
    program.Write("UtilFilePal.BMP", fixture::EncodeBmp(Palettised(8, true, 3)));
    ComPtr<IDirectDrawPalette> palette;
    LoadPalette(directDraw.Get(), "UtilFilePal", palette);
    ASSERT_TRUE(palette);
    auto e = Entries(palette.Get());
    // A BMP colour table stores blue first, so an entry left unswapped would read (253, 6, 14).
    EXPECT_EQ((std::array<int, 3>{e[2].peRed, e[2].peGreen, e[2].peBlue}), (std::array<int, 3>{14, 6, 253}));
    // Entries past the colour count hold the bytes read from the file, unswapped: here the
    // first pixel row follows the three table entries.
    EXPECT_EQ(e[100].peRed, CubeEntry(100).peRed) << "past the end of the file the cube stays";
}

// A missing palette is an exception, unlike a missing bitmap, which gives a null surface.
TEST_F(DDUtilsTest, PaletteFromAMissingFileRaises)
{
    ComPtr<IDirectDrawPalette> palette;
    EXPECT_THROW(LoadPalette(directDraw.Get(), "UtilNoPalette", palette), EInOutError);
}
