// The display device's set-up in both modes, its pixel codes and its failure messages.
#include "support/display_fixture.h"

#include <string>

using platform::PixelLayout;
namespace hooks = platform::ddraw_testing;

TEST_F(DisplayTest, FullScreenComesUpWithSheetsAndFlipChain)
{
    ASSERT_TRUE(device->Setup(Settings(true))) << device->ErrorText;
    EXPECT_TRUE(device->Primary);
    EXPECT_TRUE(device->BackBuffer);
    // Full screen needs no clipper, as no other window shares the screen; the window mode test
    // expects one.
    EXPECT_FALSE(device->Clipper);
    // Sheets count from 1, like the numbers in their names, so slot 0 is not looked at.
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(device->Sheets[std::size_t(i)]) << "sheet " << i;
    EXPECT_TRUE(device->Aux[1]);
    EXPECT_FALSE(device->Aux[2]);
    EXPECT_EQ(device->PixelCode, 2);
    EXPECT_EQ(device->WhiteKey, 0xFFFFu);
    EXPECT_NE(device->ScaleRun, nullptr);

    DDSURFACEDESC2 desc{};
    ASSERT_EQ(device->WorkSurface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 800u);
    EXPECT_EQ(desc.dwHeight, 600u);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    DDCOLORKEY key{};
    ASSERT_EQ(device->WorkSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The work surface treats white as transparent, while the sheets use black. Mixing up the two
    // keys would make the wrong pixels vanish in a blit.
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xFFFFu);
    // Starts with a value other than 0, so the 0 expected below must have been written by
    // GetColorKey.
    DDCOLORKEY sheetKey{1, 1};
    ASSERT_EQ(device->Sheets[3]->GetColorKey(DDCKEY_SRCBLT, &sheetKey), DD_OK);
    EXPECT_EQ(sheetKey.dwColorSpaceLowValue, 0u);

    DDSURFACEDESC2 sheet{};
    device->Sheets[1]->GetSurfaceDesc(&sheet);
    EXPECT_EQ(sheet.dwWidth, 640u);
    EXPECT_EQ(sheet.dwHeight, 480u);
}

// A window cannot choose the screen's depth. The requested 2 bytes per pixel give way to the
// desktop's 4, but only in the device's own copy of the settings.
TEST_F(DisplayTest, WindowModeReportsTheDesktopDepth)
{
    TDisplaySettings s = Settings(false);
    ASSERT_TRUE(device->Setup(s)) << device->ErrorText;
    EXPECT_EQ(device->DeviceSettings.BytesPerPixel, 4);
    EXPECT_EQ(s.BytesPerPixel, 2) << "the caller's record is copied, not changed";
    EXPECT_EQ(device->PixelCode, 7);
    EXPECT_EQ(device->WhiteKey, 0xFFFFFFu);
    EXPECT_TRUE(device->Clipper);
    EXPECT_FALSE(device->Palette);
    // The pixel operations exist only for 16-bit layouts, so callers must test this pointer before
    // using it.
    EXPECT_EQ(device->ScaleRun, nullptr);
}

// Pixel code 1 stands for a palettised screen in both modes, but only full screen loads a palette;
// in a window the desktop's own stays in force.
TEST_F(DisplayTest, EightBitDesktopWindowLoadsNoPalette)
{
    hooks::SetDesktopLayout(PixelLayout::Indexed8());
    ASSERT_TRUE(device->Setup(Settings(false))) << device->ErrorText;
    EXPECT_EQ(device->DeviceSettings.BytesPerPixel, 1);
    EXPECT_EQ(device->PixelCode, 1);
    EXPECT_FALSE(device->Palette);
}

TEST_F(DisplayTest, PixelCodeFollowsTheModeLayout)
{
    struct Case {
        int bits;
        PixelLayout layout;
        int code;
        std::uint32_t whiteKey;
        bool ops;
    };
    // The white key is the three colour masks joined, so 5-5-5 gives 0x7FFF. A layout that is not
    // recognised gets code 0, key 0 and no operations, yet set-up succeeds. Both such rows follow
    // a recognised layout, so values left over from the earlier set-up would be noticed.
    const Case cases[] = {
        {16, PixelLayout::Rgb565(), 2, 0xFFFF, true},
        {16, PixelLayout::Rgb555(), 3, 0x7FFF, true},
        {16, PixelLayout::Bgr565(), 4, 0xFFFF, true},
        {16, PixelLayout{16, 0x0F00, 0x00F0, 0x000F, 0}, 0, 0, false},
        {24, PixelLayout::Rgb888(), 5, 0xFFFFFF, false},
        {24, PixelLayout::Bgr888(), 6, 0xFFFFFF, false},
        {24, PixelLayout{24, 0x00FF00, 0xFF0000, 0x0000FF, 0}, 0, 0, false},
        {32, PixelLayout::Xrgb8888(), 7, 0xFFFFFF, false},
    };
    for (const Case& c : cases) {
        // Hooks are cleared before the new layout is installed; the other way round, the layout
        // would be lost.
        hooks::ResetTestHooks();
        hooks::SetModeLayout(c.bits, c.layout);
        TDisplaySettings s = Settings(true);
        // The requested depth must match the mode whose layout was just set: 24 bits ask for 3
        // bytes.
        s.BytesPerPixel = c.bits / 8;
        device->ReleaseSurfaces();
        ASSERT_TRUE(device->Setup(s)) << c.bits << ": " << device->ErrorText;
        EXPECT_EQ(device->PixelCode, c.code) << std::hex << c.layout.redMask;
        EXPECT_EQ(device->WhiteKey, c.whiteKey) << std::hex << c.layout.redMask;
        EXPECT_EQ(device->SplitPixel != nullptr, c.ops) << std::hex << c.layout.redMask;
    }
}

TEST_F(DisplayTest, PalettisedFullScreenKeepsTheEarlierWhiteKeyAndLoadsThePalette)
{
    // This 16-bit set-up exists to leave 0xFFFF in the white key. The palettised one that follows
    // must not touch it, unlike an unrecognised layout, which sets it to 0.
    ASSERT_TRUE(device->Setup(Settings(true)));
    ASSERT_EQ(device->WhiteKey, 0xFFFFu);
    device->ReleaseSurfaces();
    TDisplaySettings s = Settings(true);
    s.BytesPerPixel = 1;
    ASSERT_TRUE(device->Setup(s)) << device->ErrorText;
    EXPECT_EQ(device->PixelCode, 1);
    EXPECT_EQ(device->WhiteKey, 0xFFFFu);
    ASSERT_TRUE(device->Palette);
    // Filled with nines so that black can only come from the palette itself.
    PALETTEENTRY zero{9, 9, 9, 9};
    ASSERT_EQ(device->Palette->GetEntries(0, 0, 1, &zero), DD_OK);
    EXPECT_EQ((int(zero.peRed) | zero.peGreen | zero.peBlue), 0) << "index 0 of the sheets is black";
}

TEST_F(DisplayTest, NoSheetsAndNoPicturesWhenTheCountsAreZero)
{
    TDisplaySettings s = Settings(true);
    s.SheetCount = 0;
    s.AuxCount = 0;
    ASSERT_TRUE(device->Setup(s));
    for (const auto& sheet : device->Sheets)
        EXPECT_FALSE(sheet);
    EXPECT_FALSE(device->Aux[1]);
}

TEST_F(DisplayTest, CountsBeyondTheSlotsAreHeldToThem)
{
    TDisplaySettings s = Settings(true);
    // 40 is cut to the eight sheet slots and -3 is raised to no pictures at all.
    s.SheetCount = 40;
    s.AuxCount = -3;
    ASSERT_TRUE(device->Setup(s)) << device->ErrorText;
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(device->Sheets[std::size_t(i)]);
    EXPECT_FALSE(device->Aux[1]);
    // Restoring walks the same slots and must keep to the limited counts too; the raw 40 would run
    // past the end.
    EXPECT_EQ(device->RestoreSurfaces(), DD_OK);
}

TEST_F(DisplayTest, MissingPictureStopsSetupWithItsName)
{
    TDisplaySettings s = Settings(true);
    s.SheetName = "NoSuchSheet";
    EXPECT_FALSE(device->Setup(s));
    // The message ends in the numbered name, so it tells which picture is missing; here the very
    // first.
    EXPECT_EQ(device->ErrorText, "그림 불러오기 실패: NoSuchSheet1");
    EXPECT_FALSE(device->WorkSurface) << "set-up stops at the failing step";
}

TEST_F(DisplayTest, EachFailingStepNamesItself)
{
    struct Case {
        bool fullScreen;
        const char* operation;
        // Which call of the operation fails, counted from the hook reset. In full screen
        // CreateSurface 1 is the primary, 2 to 9 the sheets, 10 the picture and 11 the work
        // surface. For SetColorKey the sheets are 1 to 8 and the picture is 9.
        int nth;
        const char* message;
    };
    // Full screen creates the primary, then eight sheets and one picture, then the work
    // surface; a window creates the primary and the back buffer first.
    const Case cases[] = {
        {true, "SetCooperativeLevel", 1, "배타적 풀스크린 얻기 실패"},
        {true, "SetDisplayMode", 1, "출력 모드 변경 실패"},
        {true, "CreateSurface", 1, "복합 화상 공간 생성 실패"},
        {true, "GetAttachedSurface", 1, "후면 버퍼 생성 실패"},
        {true, "CreateSurface", 2, "그림 불러오기 실패: Parola1"},
        {true, "SetColorKey", 1, "투명색 지정 실패"},
        {true, "SetColorKey", 9, "투명색 지정 실패"},
        {true, "GetPixelFormat", 1, "픽셀 포맷 읽기 실패"},
        {true, "CreateSurface", 11, "시스템 메모리 버퍼 생성 실패"},
        {false, "SetCooperativeLevel", 1, "일반 윈도우 모드 설정 실패"},
        {false, "CreateSurface", 1, "단일 화상 공간 생성 실패"},
        {false, "CreateSurface", 2, "가상 버퍼 생성 실패"},
        {false, "CreateClipper", 1, "클리퍼 객체 생성 실패"},
        {false, "SetHWnd", 1, "클리퍼 객체 결합 실패"},
        {false, "SetClipper", 1, "클리퍼 표면 추가 실패"},
    };
    for (const Case& c : cases) {
        device->ReleaseSurfaces();
        hooks::ResetTestHooks();
        // Cleared so that a message from the previous case, which may be the same text, cannot
        // pass for this one's.
        device->ErrorText.clear();
        // Armed after the release and the reset: a reset would remove it.
        hooks::FailCall(c.operation, c.nth, DDERR_GENERIC);
        EXPECT_FALSE(device->Setup(Settings(c.fullScreen))) << c.operation << " #" << c.nth;
        EXPECT_EQ(device->ErrorText, c.message) << c.operation << " #" << c.nth;
    }
    // The work surface's key and nothing after it is tested: a failure there is ignored.
    device->ReleaseSurfaces();
    hooks::ResetTestHooks();
    // Nine keys go to the sheets and the picture, so the tenth is the work surface's.
    hooks::FailCall("SetColorKey", 10, DDERR_GENERIC);
    EXPECT_TRUE(device->Setup(Settings(true))) << device->ErrorText;
}

TEST_F(DisplayTest, NoDirectDrawObjectMeansNoSetup)
{
    device->DDObject = nullptr;
    // Set-up without the object returns false and leaves this text alone, so the reason for the
    // missing object is still there to be shown.
    device->ErrorText = "DirectDraw7 객체 생성 실패";
    EXPECT_FALSE(device->Setup(Settings(true)));
    EXPECT_EQ(device->ErrorText, "DirectDraw7 객체 생성 실패");
}

TEST_F(DisplayTest, ReleaseSurfacesTwiceIsHarmless)
{
    ASSERT_TRUE(device->Setup(Settings(false)));
    EXPECT_TRUE(device->ReleaseSurfaces());
    EXPECT_TRUE(device->ReleaseSurfaces());
    EXPECT_FALSE(device->Primary);
    EXPECT_FALSE(device->BackCanvas);
    // The DirectDraw object outlives its surfaces; other tests rely on this when they call Setup
    // again after a release.
    EXPECT_TRUE(device->DDObject);
    // Nothing is locked and no surface exists any more; the call only has to return.
    device->ReleaseLock();
}

TEST(NumberedName, AppendsTheNumberWithoutLeadingZeros)
{
    EXPECT_EQ(TGxDirectDraw::NumberedName("Parola", 1), "Parola1");
    EXPECT_EQ(TGxDirectDraw::NumberedName("Aux", 12), "Aux12");
    // Zero still produces a digit, and an empty base name is allowed.
    EXPECT_EQ(TGxDirectDraw::NumberedName("", 0), "0");
}
