// Loading effect bitmaps into textures: texel values, orientation, depths, names and records.
#include "effects3d/TexelConversion.h"
#include "effects_fixture.h"
#include "support/data_folder_fixture.h"

#include "platform/surface_limits.h"

namespace hooks3d = platform::d3d_testing;

namespace {

// A texel is packed as alpha, red, green, blue, four bits each. The colours keep their top four
// bits; alpha is the brightest channel's top four bits plus one, capped at 15, with black staying
// 0. For 0x12, 0x34, 0x56 the brightest is 0x56, so alpha is 5 + 1 = 6 and the texel is 0x6135.
TEST(EffectTexelTest, AlphaFollowsTheBrightestChannel)
{
    struct Case {
        std::uint8_t r, g, b;
        std::uint16_t texel;
    };
    // The values sit on the edges of the rule: 15 gives alpha 1 and 16 gives 2; 239 gives 14 + 1 =
    // 15, and 240 would give 16 but stays at 15. A channel of 1 loses its colour bits yet still
    // gets alpha 1.
    const Case cases[] = {
        {0, 0, 0, 0x0000},   {255, 255, 255, 0xFFFF}, {15, 0, 0, 0x1000},    {0, 16, 0, 0x2010},
        {0, 0, 239, 0xF00E}, {240, 0, 0, 0xFF00},     {255, 0, 0, 0xFF00},   {0x12, 0x34, 0x56, 0x6135},
        {1, 1, 1, 0x1000},   {0, 0, 31, 0x2001},      {128, 64, 32, 0x9842},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectTexel(c.r, c.g, c.b), c.texel) << int(c.r) << ", " << int(c.g) << ", " << int(c.b);
}

// The texel at (x, y) of a texture; 0xDEAD when it cannot be read.
std::uint16_t TexelAt(IDirectDrawSurface7* texture, int x, int y)
{
    DDSURFACEDESC2 desc{};
    // None of the texels expected below is 0xDEAD, so a failed lock shows up as a mismatch.
    if (texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return 0xDEAD;
    std::uint16_t texel = 0;
    // Rows are lPitch bytes apart, which may be more than two bytes times the width, so the row
    // offset must come from the pitch.
    std::memcpy(&texel, static_cast<const std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
    texture->Unlock(nullptr);
    return texel;
}

// Four quadrants of distinct colours, so that a flip or a mirror shows.
fixture::BmpPicture Quadrants(int bitCount, bool topDown)
{
    // In order: top left, top right, bottom left, bottom right. The same list serves as the
    // palette, so a pixel's quadrant number is also its colour index.
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // A width of 6 makes rows of 3, 6 and 18 bytes at 4, 8 and 24 bits, which a BMP pads to a
    // multiple of four, so a loader that ignored the padding would shift the rows after the first.
    fixture::BmpPicture p = fixture::MakePicture(6, 4, bitCount);
    p.topDown = topDown;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int quadrant = (y >= 2 ? 2 : 0) + (x >= 3 ? 1 : 0);
            if (bitCount <= 8) {
                p.pixels.push_back(std::uint32_t(quadrant));
            } else if (bitCount == 16) {
                const std::uint32_t c = colours[quadrant];
                // Narrows each channel to its top five bits as 5-5-5: green 0x00FF00 becomes 31 <<
                // 5, or 0x03E0.
                p.pixels.push_back((c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31));
            } else {
                p.pixels.push_back(colours[quadrant]);
            }
        }
    if (bitCount <= 8)
        p.palette.assign(std::begin(colours), std::end(colours));
    return p;
}

using EffectLoadTest = EffectsTest;

TEST_F(EffectLoadTest, RecordCarriesSizesAndDefaults)
{
    Start();
    auto effect = LoadPicture(SolidPicture(30, 20, 0x808080));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->BitmapWidth, 30);
    EXPECT_EQ(effect->BitmapHeight, 20);
    EXPECT_EQ(effect->TextureWidth, 30u);
    EXPECT_EQ(effect->TextureHeight, 20u);
    EXPECT_EQ(effect->SrcBlend, 5u);
    EXPECT_EQ(effect->DestBlend, 6u);
    EXPECT_EQ(effect->Scale, 256u);
    EXPECT_EQ(effect->Intensity, 255);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EffectLoadTest, PowerOfTwoDeviceEnlargesTheTextureButNotTheBitmapSize)
{
    hooks3d::SetTextureCaps(D3DPTEXTURECAPS_POW2);
    Start();
    auto effect = LoadPicture(SolidPicture(30, 30, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->BitmapWidth, 30);
    EXPECT_EQ(effect->TextureWidth, 32u);
    EXPECT_EQ(effect->TextureHeight, 32u);
    // This is the last texel of the bitmap's own area. The picture is one colour, so the check
    // proves that the area is filled, not that the picture was left unstretched.
    EXPECT_EQ(TexelAt(effect->Texture.Get(), 29, 29), 0xFFFF);
}

// Every depth the loader knows lands as the same texels, top row first, whatever the file's
// row order.
TEST_F(EffectLoadTest, EveryDepthAndRowOrderGivesTheSameTexels)
{
    struct Case {
        int bitCount;
        bool topDown;
    };
    const Case cases[] = {{24, false}, {24, true}, {32, false}, {16, false}, {8, false}, {8, true}, {4, false}};
    // Full channels keep these values exact at every depth: a five-bit 31 widens to at least 248,
    // whose top four bits are 15, and alpha caps at 15 as well.
    const std::uint16_t expected[] = {0xFF00, 0xF0F0, 0xF00F, 0xFFFF};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits" << (c.topDown ? ", top-down" : ""));
        auto effect = LoadPicture(Quadrants(c.bitCount, c.topDown));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->BitmapWidth, 6);
        EXPECT_EQ(effect->BitmapHeight, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(TexelAt(effect->Texture.Get(), x, y), expected[(y >= 2 ? 2 : 0) + (x >= 3 ? 1 : 0)])
                    << "at " << x << ", " << y;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EffectLoadTest, MissingNameAnswersNoneSilently)
{
    TGxDirect3D& device = Start();
    EXPECT_EQ(device.LoadEffect("no_such_effect.bmp"), nullptr);
    EXPECT_EQ(device.LoadEffect(""), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EffectLoadTest, TextureFailureAnswersNoneAfterItsBox)
{
    Start();
    // Injected only after Start, so the failure meets the load and not the device's own start-up.
    hooks3d::FailCall("GetCaps", D3DERR_INVALIDCALL);
    EXPECT_EQ(LoadPicture(SolidPicture(8, 8, 0xFFFFFF)), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests for a prefix: the box must begin with the name of the failed
    // call.
    EXPECT_EQ(boxes[0].text.rfind("D3DDevice.GetCaps: \r", 0), 0u);
}

TEST_F(EffectLoadTest, APictureWiderThanTheLargestTextureMakesNoTexture)
{
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    // The bitmap itself is a size the layer takes; its texture is not.
    EXPECT_EQ(LoadPicture(SolidPicture(platform::kLargestTextureSide + 1, 4, 0xFFFFFF)), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("CreateSurface"), std::string::npos) << boxes[0].text;
    boxes.clear();
    // One pixel narrower fits, which also shows that the refused load left the device usable.
    EXPECT_NE(LoadPicture(SolidPicture(platform::kLargestTextureSide, 4, 0xFFFFFF)), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EffectLoadTest, FreeEffectOfNoneDoesNothing)
{
    TGxDirect3D& device = Start();
    device.FreeEffect(nullptr);
    auto effect = LoadPicture(SolidPicture(8, 8, 0xFFFFFF));
    ASSERT_NE(effect, nullptr);
    // This extra reference is dropped before FreeEffect; kept any longer, it would hold the
    // surface alive and the count would not fall by one.
    ComPtr<IDirectDrawSurface7> texture = effect->Texture;
    const int surfaces = platform::ddraw_testing::LiveSurfaceCount(display->DDObject.Get());
    texture = nullptr;
    device.FreeEffect(std::move(effect));
    EXPECT_EQ(platform::ddraw_testing::LiveSurfaceCount(display->DDObject.Get()), surfaces - 1);
}

// Where a plain name is read from: the data folder, beside the program, the program's own
// resource; never the current folder.
TEST_F(EffectLoadTest, PlainNamesAreDataFilesThenResourcesAndNeverFilesInTheCurrentFolder)
{
    TGxDirect3D& device = Start();
    auto builtIn = device.LoadEffect("ice_ball.bmp");
    ASSERT_NE(builtIn, nullptr) << "the program's own ice ball";
    // The built-in picture must not share a width with the files written under its name in the
    // program and data folders, or the cases below could not tell which one was loaded.
    ASSERT_NE(builtIn->BitmapWidth, 4);
    ASSERT_NE(builtIn->BitmapWidth, 6);
    struct Case {
        const char* what;
        const char* name;
        int dataWidth, programWidth, hereWidth; // 0: no such file there
        int loaded;                             // -1: nothing loads; 0: the built-in one
    };
    // Each folder's file has its own width, 6 for data, 4 or 5 for the program and 7 for the
    // current folder, so the loaded width tells where the picture came from.
    const Case cases[] = {
        {"a file beside the program", "spark.bmp", 0, 5, 7, 5},
        {"the data folder's before it", "spark.bmp", 6, 5, 7, 6},
        {"only in the current folder", "spark.bmp", 0, 0, 7, -1},
        {"beside the program, before the resource", "ice_ball.bmp", 0, 4, 7, 4},
        {"the data folder's, before the resource", "ice_ball.bmp", 6, 0, 0, 6},
        {"only the resource and the current folder", "ice_ball.bmp", 0, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDataFolder data;
        ScratchProgramFolder program;
        ScratchCurrentFolder here;
        for (auto [folder, width] : {std::pair<const ScratchFolder*, int>{&data, c.dataWidth},
                                     {&program, c.programWidth},
                                     {&here, c.hereWidth}})
            if (width > 0)
                folder->Write(c.name, fixture::EncodeBmp(SolidPicture(width, 3, 0xFFFFFF)));
        auto effect = device.LoadEffect(c.name);
        if (c.loaded < 0) {
            EXPECT_EQ(effect, nullptr);
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->BitmapWidth, c.loaded == 0 ? builtIn->BitmapWidth : c.loaded);
    }
}

} // namespace
