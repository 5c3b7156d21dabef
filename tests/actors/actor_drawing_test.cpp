// Drawing actors on a headless display: the character's shadow, pose and circling ice ball,
// sprites as archive images or effect quads, and missing images or textures drawing nothing.
#include "actor_world.h"

#include "actors/OvPerson.h"
#include "actors/Sprite.h"
#include "app/MainUnit.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/win/forms.h"
#include "support/bmp_bytes.h"
#include "support/surface_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using actorfixture::kMiddle;

constexpr std::uint32_t kEmpty = 0x0000;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}

// The smallest box around the back-buffer pixels for which `match` holds; all 0 when none.
template <class Match> Box BoxWhere(IDirectDrawSurface7* surface, Match match)
{
    Box box;
    platform::PictureCopy picture = platform::CopyPicture(surface);
    const platform::PixelView view = picture.View();
    bool found = false;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            if (!match(x, y, platform::ReadRaw(view, x, y)))
                continue;
            if (!found)
                box = {x, y, x + 1, y + 1};
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
            found = true;
        }
    return box;
}

Box BoxOfRaw(IDirectDrawSurface7* surface, std::uint32_t raw)
{
    return BoxWhere(surface, [raw](int, int, std::uint32_t p) { return p == raw; });
}

// A full-screen 5-6-5 display, the 3D device over it and the world built over both; the
// ice ball replaced by a plain white 64 x 64 square that adds its light.
class ActorDrawingTest : public actorfixture::ActorWorldTest {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        ASSERT_FALSE(Display) << "another test left the display behind";
        form = std::make_unique<TForm>();
        Display = std::make_unique<TGxDirectDraw>(form->Handle(), false);
        ASSERT_TRUE(Display->Setup(Settings())) << Display->ErrorText;
        ASSERT_EQ(Display->PixelCode, 2);
        Effects3D = std::make_unique<TGxDirect3D>(form->Handle(), Display->DDObject.Get(), Display->BackBuffer.Get());
        ActorWorldTest::SetUp();
        TGxDirect3D::FreeEffect(std::move(MainSystem->Effects[kIceBallEffect]));
        MainSystem->Effects[kIceBallEffect] = LoadWhiteSquare();
        ASSERT_NE(MainSystem->Effects[kIceBallEffect], nullptr);
        MainSystem->Effects[kIceBallEffect]->DestBlend = D3DBLEND_ONE;
        probe::Fill(Back(), kEmpty);
    }
    void TearDown() override
    {
        ActorWorldTest::TearDown();
        Effects3D.reset();
        if (Display)
            Display->ReleaseSurfaces();
        Display.reset();
        form.reset();
        platform::ddraw_testing::ResetTestHooks();
    }

    static TDisplaySettings Settings()
    {
        TDisplaySettings s = DefaultDisplaySettings();
        s.SheetCount = 0;
        s.AuxCount = 0;
        return s;
    }

    std::unique_ptr<TEffectTexture> LoadWhiteSquare()
    {
        fixture::BmpPicture picture = fixture::MakePicture(64, 64, 24);
        picture.pixels.assign(64 * 64, 0xFFFFFF);
        const auto bytes = fixture::EncodeBmp(picture);
        ballFile = std::filesystem::temp_directory_path() / ("orvo_actor_ball_" + std::to_string(::getpid()) + ".bmp");
        std::ofstream(ballFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto effect = Effects3D->LoadEffect(ballFile.string());
        std::filesystem::remove(ballFile);
        return effect;
    }

    static void RemoveBall() { TGxDirect3D::FreeEffect(std::move(MainSystem->Effects[kIceBallEffect])); }
    IDirectDrawSurface7* Back() const { return Display->BackBuffer.Get(); }
    TEffectTexture& Ball() const { return *MainSystem->Effects[kIceBallEffect]; }

    // Draws one actor as the scene does, inside the 3D scene bracket.
    void DrawActor(TMirage& actor)
    {
        Effects3D->Device->BeginScene();
        actor.Draw(kViewAnchorX - ViewX, kViewAnchorY - ViewY, true);
        Effects3D->Device->EndScene();
    }

    // Pixels that hold some light other than the test images: the ball's.
    Box LitBox(Box inside = {0, 0, 800, 600})
    {
        return BoxWhere(Back(), [inside](int x, int y, std::uint32_t p) {
            return x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom &&
                   (p >> 11 & 0x1F) >= 4;
        });
    }

    std::unique_ptr<TForm> form;
    std::filesystem::path ballFile;
};

// The character's foot point shows at screen (464, 324) with the view on kMiddle.
constexpr int kFootX = 464;
constexpr int kFootY = 324;

TEST_F(ActorDrawingTest, CharacterStandsOnItsShadowInThePoseItShows)
{
    UseImages(actorfixture::CharacterArchive({65, 25, 41, 60}));
    RemoveBall();
    struct Case {
        const char* What;
        std::uint8_t Facing;
        std::int32_t Pose, Frame;
        int Index;
    };
    const Case cases[] = {
        {"standing left", FacingStanding, 0, 0, 0},
        {"standing down, walk frame ignored", FacingStanding, 2, 3, 2},
        {"walking up-right, frame 3", FacingUpRight, 1, 3, 15},
        {"walking down-left, frame 0", FacingDownLeft, 0, 0, 4},
        {"walking up, frame 1", FacingUp, 3, 1, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        probe::Fill(Back(), kEmpty);
        TPerson& person = PlaceCharacter(kMiddle);
        person.Facing = c.Facing;
        person.Pose = c.Pose;
        person.Frame = c.Frame;
        DrawActor(person);
        EXPECT_EQ(BoxOfRaw(Back(), actorfixture::PosePixel(c.Index)),
                  (Box{kFootX, kFootY - 59, kFootX + 41, kFootY + 1}));
        // The shadow (65 x 25, also from X) lies beneath: only its part right of the body shows.
        EXPECT_EQ(BoxOfRaw(Back(), actorfixture::kShadowPixel),
                  (Box{kFootX + 41, kFootY - 24, kFootX + 65, kFootY + 1}));
        EXPECT_EQ(probe::Raw(Back(), kFootX + 40, kFootY), actorfixture::PosePixel(c.Index));
    }
}

TEST_F(ActorDrawingTest, CharacterFollowsTheDrawingOffset)
{
    UseImages(actorfixture::CharacterArchive({0, 0, 10, 10}));
    RemoveBall();
    TPerson& person = PlaceCharacter({kMiddle.x - 100, kMiddle.y + 50});
    DrawActor(person);
    EXPECT_EQ(BoxOfRaw(Back(), actorfixture::PosePixel(0)), (Box{kFootX - 100, kFootY + 41, kFootX - 90, kFootY + 51}));
}

TEST_F(ActorDrawingTest, IceBallPassesBehindOnTheUpperHalfOfItsCircle)
{
    // A body big enough that the ball overlaps it on either side of the circle (and small
    // enough for an archive entry).
    UseImages(actorfixture::CharacterArchive({0, 0, 180, 180}));
    const Box body{kFootX, kFootY - 179, kFootX + 180, kFootY + 1};
    struct Case {
        std::int32_t FrameCount;
        bool InFront;
        std::int32_t Intensity;
    };
    // Frame 15: 90 degrees, below the circle's middle on the screen; frame 45: 270 degrees.
    const Case cases[] = {{15, false, 160}, {45, true, 180}, {75, false, 100}, {105, true, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FrameCount);
        probe::Fill(Back(), kEmpty);
        FrameCount = c.FrameCount;
        TPerson& person = PlaceCharacter(kMiddle);
        DrawActor(person);
        EXPECT_EQ(Ball().Intensity, c.Intensity);
        EXPECT_NE(LitBox(), Box{}) << "no ball drawn";
        if (c.InFront)
            EXPECT_NE(LitBox(body), Box{}) << "the ball should cover the body";
        else
            EXPECT_EQ(LitBox(body), Box{}) << "the ball should pass behind the body";
    }
}

TEST_F(ActorDrawingTest, IceBallCirclesAroundTheImageTopLeft)
{
    UseImages(actorfixture::CharacterArchive({0, 0, 1, 30}));
    // Over a lap the ball's top-left stays within the ellipse of radii 50 and 25 (plus the
    // jitter of up to 9 and 4 pixels, less the shift of 8 to the left) around the body's
    // top-left at (464, 295).
    int left = 800, right = 0, top = 600, bottom = 0;
    for (int frame = 0; frame < 60; frame += 3) {
        probe::Fill(Back(), kEmpty);
        FrameCount = frame;
        DrawActor(PlaceCharacter(kMiddle));
        const Box lit = LitBox();
        ASSERT_NE(lit, Box{}) << frame;
        left = std::min(left, lit.left);
        right = std::max(right, lit.left);
        top = std::min(top, lit.top);
        bottom = std::max(bottom, lit.top);
    }
    EXPECT_GE(left, 464 - 50 - 8);
    EXPECT_LE(left, 464 - 50 - 8 + 9 + 1);
    EXPECT_GE(right, 464 + 50 - 8 - 1);
    EXPECT_LE(right, 464 + 50 - 8 + 9);
    EXPECT_GE(top, 295 - 25 - 4);
    EXPECT_LE(top, 295 - 25 + 1);
    EXPECT_GE(bottom, 295 + 25 - 4 - 1);
    EXPECT_LE(bottom, 295 + 25);
}

TEST_F(ActorDrawingTest, MissingImagesDrawNothingButTheBall)
{
    UseImages(TArchiveBytes{});
    TPerson& person = PlaceCharacter(kMiddle);
    person.SetFacing({1, 0});
    FrameCount = 45;
    DrawActor(person);
    const Box lit = LitBox();
    EXPECT_NE(lit, Box{});
    // Nothing but the ball.
    EXPECT_EQ(BoxWhere(Back(), [](int, int, std::uint32_t p) { return p != kEmpty; }), lit);
}

TEST_F(ActorDrawingTest, WithoutTheIceBallTextureOnlyTheImagesAreDrawn)
{
    UseImages(actorfixture::CharacterArchive({65, 25, 41, 60}));
    RemoveBall();
    FrameCount = 45;
    DrawActor(PlaceCharacter(kMiddle));
    EXPECT_EQ(LitBox(), Box{});
    EXPECT_NE(BoxOfRaw(Back(), actorfixture::PosePixel(0)), Box{});
}

// Sprites through the base drawing: archive image number n is slot n + 1, placed half its
// width right of X with its bottom row on the foot line; effect quads likewise by the
// bitmap's size.
TEST_F(ActorDrawingTest, ArchiveImageSpritesDrawTheirSlotAboveTheFootLine)
{
    TArchiveBytes archive;
    archive.Empty().Image(21, 8, std::vector<std::uint16_t>(21 * 8, 0x1234));
    UseImages(archive);
    TSprite sprite(1, kMiddle.x, kMiddle.y, 0, 0, 0, 0, kMirageArchiveImage, 0, 10);
    DrawActor(sprite);
    EXPECT_EQ(BoxOfRaw(Back(), 0x1234), (Box{kFootX + 10, kFootY - 7, kFootX + 31, kFootY + 1}));

    probe::Fill(Back(), kEmpty);
    TSprite empty(1, kMiddle.x, kMiddle.y, 0, 0, 0, 0, kMirageArchiveImage, 5, 10);
    DrawActor(empty);
    EXPECT_EQ(BoxWhere(Back(), [](int, int, std::uint32_t p) { return p != kEmpty; }), Box{});
}

TEST_F(ActorDrawingTest, EffectSpritesDrawTheirQuadAtFullIntensityOnly)
{
    Ball().Intensity = 7;
    TSprite ball(1, kMiddle.x, kMiddle.y, 1.0f, 0, 0, 0, kMirageEffect, kIceBallEffect, 10);
    DrawActor(ball);
    EXPECT_EQ(Ball().Intensity, 100);
    EXPECT_EQ(LitBox(), (Box{kFootX + 32, kFootY - 64, kFootX + 96, kFootY}));

    for (std::int32_t image : {-1, 1, 9, 10, 1000}) {
        SCOPED_TRACE(image);
        probe::Fill(Back(), kEmpty);
        Ball().Intensity = 7;
        TSprite other(1, kMiddle.x, kMiddle.y, 0, 0, 0, 0, kMirageEffect, image, 10);
        DrawActor(other);
        EXPECT_EQ(BoxWhere(Back(), [](int, int, std::uint32_t p) { return p != kEmpty; }), Box{});
        EXPECT_EQ(Ball().Intensity, 7);
    }
}

TEST_F(ActorDrawingTest, SpritesOfOtherKindsAreNeverDrawn)
{
    TArchiveBytes archive;
    archive.Empty().Image(4, 4, std::vector<std::uint16_t>(16, 0x1234));
    UseImages(archive);
    for (std::uint8_t kind : {std::uint8_t(2), std::uint8_t(255)}) {
        TSprite sprite(1, kMiddle.x, kMiddle.y, 0, 0, 0, 0, kind, 0, 10);
        DrawActor(sprite);
        EXPECT_EQ(BoxWhere(Back(), [](int, int, std::uint32_t p) { return p != kEmpty; }), Box{}) << int(kind);
    }
}

} // namespace
