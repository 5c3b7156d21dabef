// A frame of ice balls over a tile sheet, added as the game adds them; written out for a look.
#include "effects_fixture.h"
#include "platform/ddraw/shown_picture.h"

#include <fstream>

namespace {

// The back buffer as 0x00RRGGBB, row by row.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t At(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Frame Capture(IDirectDrawSurface7* surface)
{
    const platform::PictureCopy picture = platform::CopyPicture(surface);
    return {picture.width, picture.height, picture.Rgb()};
}

void WritePpm(const std::string& path, const Frame& frame)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    for (std::uint32_t c : frame.rgb) {
        const char bytes[3] = {char(c >> 16), char(c >> 8), char(c)};
        out.write(bytes, 3);
    }
}

int Channel(std::uint32_t rgb, int shift)
{
    return int(rgb >> shift & 0xFF);
}

// How much light a pixel gained, per channel.
struct Gain {
    int r = 0, g = 0, b = 0;
};
Gain GainAt(const Frame& before, const Frame& after, int x, int y)
{
    const std::uint32_t a = before.At(x, y), b = after.At(x, y);
    return {Channel(b, 16) - Channel(a, 16), Channel(b, 8) - Channel(a, 8), Channel(b, 0) - Channel(a, 0)};
}

using EffectFrameTest = EffectsTest;

TEST_F(EffectFrameTest, IceBallsAddABluishGlowThatFadesToNothingAtTheirEdge)
{
    TGxDirect3D& device = Start(false, 1);
    IDirectDrawSurface7* back = display->BackBuffer.Get();
    ASSERT_TRUE(display->Sheets[1]);
    ASSERT_EQ(back->Blt(nullptr, display->Sheets[1].Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    const Frame before = Capture(back);

    // As the world loads it: the program's own bitmap, added to the scene.
    auto ball = device.LoadEffect("ice_ball.bmp");
    ASSERT_NE(ball, nullptr);
    ball->DestBlend = D3DBLEND_ONE;
    ball->Intensity = 150;
    const int size = int(ball->TextureWidth);
    ASSERT_GE(size, 16);

    const POINT places[] = {{120, 140}, {400, 300}, {416, 306}, {600, 180}, {250, 460}, {-12, 520}, {780, 40}};
    device.Device->BeginScene();
    for (const POINT& p : places)
        EXPECT_EQ(device.DrawEffect(p.x, p.y, *ball), D3D_OK);
    device.Device->EndScene();
    const Frame after = Capture(back);
    // For a person to look at; kept out of whatever folder the tests run in.
    WritePpm(::testing::TempDir() + "effects_frame.ppm", after);

    // A lone ball: brightest at the core, less halfway out, nothing at the rim; bluish.
    const int cx = 120 + size / 2, cy = 140 + size / 2;
    const Gain core = GainAt(before, after, cx, cy);
    const Gain half = GainAt(before, after, cx + size / 4, cy);
    const Gain rim = GainAt(before, after, 120, 140);
    EXPECT_GT(core.b, 60);
    EXPECT_GE(core.b, core.r);
    EXPECT_GT(core.b, half.b);
    EXPECT_GT(half.b, 0);
    EXPECT_GE(half.b, half.r);
    EXPECT_EQ(rim.r, 0);
    EXPECT_EQ(rim.g, 0);
    EXPECT_EQ(rim.b, 0);

    // Light only adds, and only inside the quads.
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            bool inside = false;
            for (const POINT& p : places)
                inside = inside || (x >= p.x && x < p.x + size && y >= p.y && y < p.y + size);
            const Gain g = GainAt(before, after, x, y);
            if (!inside)
                ASSERT_TRUE(g.r == 0 && g.g == 0 && g.b == 0) << "changed outside the quads at " << x << ", " << y;
            else
                ASSERT_TRUE(g.r >= 0 && g.g >= 0 && g.b >= 0) << "darkened at " << x << ", " << y;
        }
    EXPECT_TRUE(boxes.empty());
}

} // namespace
