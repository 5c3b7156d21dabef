// The result rule, restoring lost surfaces with their pictures, and presenting frames.
#include "support/display_fixture.h"
#include "support/surface_probe.h"

#include "platform/win/system.h"

namespace hooks = platform::ddraw_testing;

namespace {

// A sheet pixel that is not transparent: the middle of the first ground row's second tile.
constexpr int kProbeX = 96;
// The point lies inside the tile rectangle (64, 0)-(128, 28) used below. A blit of that tile to
// (64, 0) keeps its position, so the same coordinates serve for the sheet and the back buffer.
constexpr int kProbeY = 20;

} // namespace

// True means the call is finished, whether it worked or failed for good; false means it should be
// made again. A lost surface depends on the restore, which CheckResult attempts itself.
TEST_F(DisplayTest, CheckResultDecidesWhetherToCallAgain)
{
    ASSERT_TRUE(device->Setup(Settings(true)));
    EXPECT_TRUE(device->CheckResult(DD_OK));
    EXPECT_FALSE(device->CheckResult(DDERR_WASSTILLDRAWING));
    EXPECT_TRUE(device->CheckResult(DDERR_GENERIC));
    EXPECT_TRUE(device->CheckResult(DDERR_INVALIDRECT));
    hooks::LoseSurfaces(device->DDObject.Get());
    EXPECT_FALSE(device->CheckResult(DDERR_SURFACELOST)) << "restoring works: call again";
    // The check above restored the surfaces, so they have to be lost again before the blocked
    // case.
    hooks::LoseSurfaces(device->DDObject.Get());
    hooks::SetRestoreBlocked(device->DDObject.Get(), true);
    EXPECT_TRUE(device->CheckResult(DDERR_SURFACELOST)) << "restoring fails: give the call up";
}

TEST_F(DisplayTest, RetryRepeatsABusyCall)
{
    ASSERT_TRUE(device->Setup(Settings(true)));
    // Three busy answers are followed by a real call, hence four calls in all and the result of
    // the last one.
    hooks::FailCall("BltFast", 1, DDERR_WASSTILLDRAWING, 3);
    int calls = 0;
    RECT tile{64, 0, 128, 28};
    const HRESULT answered = device->Retry([&] {
        ++calls;
        return device->BackBuffer->BltFast(0, 0, device->Sheets[1].Get(), &tile, DDBLTFAST_SRCCOLORKEY);
    });
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(answered, DD_OK);
}

TEST_F(DisplayTest, LostSurfacesAreRestoredReloadedAndTheBlitMadeAgain)
{
    ASSERT_TRUE(device->Setup(Settings(true)));
    IDirectDrawSurface7* sheet = device->Sheets[1].Get();
    // Raw values are taken before the loss, because restoring a DirectDraw surface brings back its
    // memory but not its picture. They can match later only if the pictures are loaded again.
    std::uint32_t original = probe::Raw(sheet, kProbeX, kProbeY);
    ASSERT_NE(original, 0u) << "the probe must hit a visible pixel";
    std::uint32_t background = probe::Raw(device->Aux[1].Get(), 320, 240);

    hooks::LoseSurfaces(device->DDObject.Get());
    RECT tile{64, 0, 128, 28};
    int calls = 0;
    std::vector<HRESULT> results;
    device->Retry([&] {
        ++calls;
        HRESULT hr = device->BackBuffer->BltFast(64, 0, sheet, &tile, DDBLTFAST_SRCCOLORKEY);
        results.push_back(hr);
        return hr;
    });
    // An ASSERT, since the next lines index two results. The first call meets the lost surfaces,
    // the restore follows, and the second call succeeds.
    ASSERT_EQ(calls, 2);
    EXPECT_EQ(results[0], DDERR_SURFACELOST);
    EXPECT_EQ(results[1], DD_OK);
    EXPECT_EQ(probe::Raw(sheet, kProbeX, kProbeY), original) << "the sheet was reloaded after restoring";
    EXPECT_EQ(probe::Raw(device->BackBuffer.Get(), kProbeX, kProbeY), original) << "the blit was made again";
    EXPECT_EQ(probe::Raw(device->Aux[1].Get(), 320, 240), background) << "the background was reloaded too";
}

TEST_F(DisplayTest, WhileRestoringFailsTheCallIsGivenUp)
{
    ASSERT_TRUE(device->Setup(Settings(true)));
    hooks::LoseSurfaces(device->DDObject.Get());
    hooks::SetRestoreBlocked(device->DDObject.Get(), true);
    RECT tile{64, 0, 128, 28};
    int calls = 0;
    const HRESULT answered = device->Retry([&] {
        ++calls;
        return device->BackBuffer->BltFast(64, 0, device->Sheets[1].Get(), &tile, DDBLTFAST_SRCCOLORKEY);
    });
    // CheckResult answers true when the restore fails, which ends the loop after one call;
    // answering false here would repeat the call for as long as restoring stayed blocked.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answered, DDERR_SURFACELOST) << "the given-up call's own result comes back";
    EXPECT_NE(device->RestoreSurfaces(), DD_OK);

    hooks::SetRestoreBlocked(device->DDObject.Get(), false);
    // Once restoring is possible again, the same surfaces come back without a new set-up.
    EXPECT_EQ(device->RestoreSurfaces(), DD_OK);
    EXPECT_NE(probe::Raw(device->Sheets[1].Get(), kProbeX, kProbeY), 0xCDCDu);
}

TEST_F(DisplayTest, WindowModeRestoresTheBackBufferToo)
{
    TDisplaySettings s = Settings(false);
    // DirectDraw does not lose surfaces in system memory, so this case needs them in video memory.
    s.VideoMemory = true;
    ASSERT_TRUE(device->Setup(s));
    hooks::LoseSurfaces(device->DDObject.Get());
    hooks::SetRestoreBlocked(device->DDObject.Get(), true);
    EXPECT_NE(device->RestoreSurfaces(), DD_OK);
    // A failed restore must leave the back buffer reported as lost, so that a later attempt still
    // has work to do.
    EXPECT_EQ(device->BackBuffer->IsLost(), DDERR_SURFACELOST);
    hooks::SetRestoreBlocked(device->DDObject.Get(), false);
    EXPECT_EQ(device->RestoreSurfaces(), DD_OK);
    EXPECT_EQ(device->BackBuffer->IsLost(), DD_OK);
    EXPECT_EQ(device->Sheets[8]->IsLost(), DD_OK);
}

// Runs presents on a clock moved by hand, so the frame rate text is exact and does not depend on
// the machine's speed.
class PresentTest : public DisplayTest {
  protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // The counters are global and their average is never reset by the display, so frames from
        // an earlier test would otherwise count in this one.
        FrameRateCounters = {};
        // The function captures this fixture, so TearDown has to take it away before the fixture
        // is destroyed.
        platform::SetClock([this] { return now; });
    }
    void TearDown() override
    {
        platform::SetClock(nullptr);
        DisplayTest::TearDown();
    }
    // Milliseconds. Time stands still unless a test moves it.
    DWORD now = 5000;
};

// The average is the number of frames, the first included, over the time since the first frame.
// With no time passed there is nothing to divide by, hence the question marks; then 2 frames in
// 500 ms give 4.00, and 3 in 1000 ms give 3.00. After the new set-up it is 4 in 2000 ms, or 2.00.
TEST_F(PresentTest, FirstFrameShowsQuestionMarksThenTheAverage)
{
    ASSERT_TRUE(device->Setup(Settings(true)));
    int before = hooks::PresentCount(device->DDObject.Get());
    device->Present({0, 0, 800, 600});
    EXPECT_EQ(FrameRateCounters.LastText, "??.??");
    now += 500;
    device->Present({0, 0, 800, 600});
    EXPECT_EQ(FrameRateCounters.LastText, "  4.00");
    now += 500;
    device->Present({0, 0, 800, 600});
    EXPECT_EQ(FrameRateCounters.LastText, "  3.00");
    EXPECT_EQ(hooks::PresentCount(device->DDObject.Get()) - before, 3);

    // The average is never reset, also across a new set-up.
    device->ReleaseSurfaces();
    ASSERT_TRUE(device->Setup(Settings(false)));
    now += 1000;
    device->Present({0, 0, 800, 600});
    EXPECT_EQ(FrameRateCounters.LastText, "  2.00");
}

TEST_F(PresentTest, TheReadoutIsDrawnIntoTheTopLeftCorner)
{
    ASSERT_TRUE(device->Setup(Settings(false)));
    // On a black buffer, any other colour found afterwards was drawn by the readout.
    probe::Fill(device->BackBuffer.Get(), 0);
    device->Present({0, 0, 800, 600});
    // Pink text over the white brush, in the corner and nowhere else.
    bool pink = false, white = false;
    // The corner is scanned as a whole, so the test does not depend on where the font puts its
    // strokes.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            std::uint32_t c = probe::Rgb(device->BackBuffer.Get(), x, y);
            pink |= c == 0xFF3264;
            white |= c == 0xFFFFFF;
        }
    }
    EXPECT_TRUE(pink);
    EXPECT_TRUE(white);
    EXPECT_EQ(probe::Rgb(device->BackBuffer.Get(), 400, 300), 0u);
}

TEST_F(PresentTest, WindowModeStretchesTheBackBufferOntoTheClientRectangle)
{
    form->SetBorderStyle(TBorderStyle::Single);
    // The outer size includes the frame: 4 pixels at each side and the bottom, and 24 at the top.
    // That leaves 808 - 8 = 800 by 628 - 28 = 600 and puts the client origin at (104, 74).
    form->SetBounds(100, 50, 808, 628);
    ASSERT_TRUE(device->Setup(Settings(false)));
    probe::Fill(device->BackBuffer.Get(), 0x00336699);
    POINT origin = form->ClientOrigin();
    ASSERT_EQ(origin.x, 104);
    ASSERT_EQ(origin.y, 74);
    // The rectangle is in screen coordinates, and its right and bottom edges are one past the last
    // pixel.
    device->Present({origin.x, origin.y, origin.x + 800, origin.y + 600});
    hooks::Picture shown = hooks::ShownPicture(device->DDObject.Get());
    ASSERT_EQ(shown.width, 800);
    ASSERT_EQ(shown.height, 600);
    platform::PixelView view = shown.View();
    EXPECT_EQ(platform::ReadRgb(view, 400, 300), 0x336699u);
    EXPECT_EQ(platform::ReadRgb(view, 799, 599), 0x336699u);
}

TEST_F(PresentTest, FullScreenIgnoresTheRectangle)
{
    ASSERT_TRUE(device->Setup(Settings(true)));
    // The low five bits of a 16-bit pixel are blue, here at full strength.
    probe::Fill(device->BackBuffer.Get(), 0x001F);
    // The rectangle covers 10 x 10 pixels, yet the far corners of the screen must show the buffer.
    // The top left corner is not probed, because the readout is drawn there.
    device->Present({300, 300, 310, 310});
    hooks::Picture shown = hooks::ShownPicture(device->DDObject.Get());
    ASSERT_EQ(shown.width, 800);
    platform::PixelView view = shown.View();
    EXPECT_EQ(platform::ReadRgb(view, 799, 599) & 0xFF, 0xFFu);
    EXPECT_EQ(platform::ReadRgb(view, 0, 599) & 0xFF, 0xFFu);
}

TEST_F(PresentTest, ALostBackBufferThatCannotComeBackSkipsTheFrame)
{
    ASSERT_TRUE(device->Setup(Settings(true)));
    hooks::LoseSurfaces(device->DDObject.Get());
    hooks::SetRestoreBlocked(device->DDObject.Get(), true);
    int before = hooks::PresentCount(device->DDObject.Get());
    EXPECT_NO_THROW(device->Present({0, 0, 800, 600}));
    // The frame is dropped without an exception and without being counted as presented.
    EXPECT_EQ(hooks::PresentCount(device->DDObject.Get()), before);

    hooks::SetRestoreBlocked(device->DDObject.Get(), false);
    // No restore is called for here: Present has to bring the lost buffer back itself before
    // showing it.
    device->Present({0, 0, 800, 600});
    EXPECT_EQ(hooks::PresentCount(device->DDObject.Get()), before + 1);
}

TEST_F(PresentTest, WaitingForTheBlankLeavesTenMillisecondsBetweenPresents)
{
    TDisplaySettings s = Settings(true);
    s.WaitVSync = true;
    ASSERT_TRUE(device->Setup(s));
    // One time line for both clocks: the multimedia timer reads it, the sleeps move it on.
    platform::SetClock([this] { return now; });
    // The monotonic clock counts nanoseconds, so milliseconds are multiplied by 1,000,000, and a
    // sleep sets the time to its end. Taking the maximum keeps a sleep whose end has already
    // passed from turning the clock back.
    platform::testing::SetMonotonicClock([this] { return std::int64_t(now) * 1'000'000; },
                                         [this](std::int64_t until) { now = std::max(now, DWORD(until / 1'000'000)); });
    device->Present({0, 0, 800, 600});
    // The gap is measured from the end of the first present, so it has to be read before the
    // second one overwrites it.
    DWORD firstEnd = FrameRateCounters.LastPresentEnd;
    device->Present({0, 0, 800, 600});
    // TearDown resets the other clock but not this one, whose functions also capture the fixture.
    platform::testing::SetMonotonicClock(nullptr, nullptr);
    // Nothing but a sleep moves the time during the two presents, so a gap of 10 ms proves that
    // the second one waited.
    EXPECT_GE(now - firstEnd, 10u);
}
