// The soak: the program's real message loop and frame cycle for thousands of frames of
// scripted random play, with full-screen toggles and lost surfaces between them, checking
// after every frame that the character stands where the map lets it stand.
#include "support/headless_shell.h"

#include "actors/OvPerson.h"
#include "soak/resident_memory.h"
#include "soak/soak_script.h"
#include "soak/soak_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

class SoakTest : public HeadlessShellTest {
  protected:
    // The music player starts as the program starts it, so its output thread runs through
    // the whole soak wherever a soundfont is installed.
    SoakTest() : HeadlessShellTest(TMusic::AsInstalled) {}
};

TPerson* Player()
{
    if (!MainSystem || PlayerSlot < 0 || PlayerSlot >= kActorSlotCount)
        return nullptr;
    return dynamic_cast<TPerson*>(MainSystem->Actors[std::size_t(PlayerSlot)].get());
}

int OccupiedActorSlots()
{
    int count = 0;
    for (const auto& actor : MainSystem->Actors)
        count += actor ? 1 : 0;
    return count;
}

// Ice balls like thrown ones into every free actor slot.
void CrowdActorSlots(std::mt19937& rng)
{
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TPerson* person = Player();
    while (MainSystem->FindFreeActor() >= 0) {
        MainSystem->SpawnSprite(person->X - 30, person->Y, float(between(-80, 80)) * 0.1f,
                                float(between(-30, 30)) * 0.1f, float(between(-5, 5)) * 0.01f,
                                float(between(-5, 5)) * 0.01f, kMirageEffect, kIceBallEffect, between(40, 79));
    }
}

// Where the character's walk reference point shows, in client pixels.
POINT OnScreen(const TPerson& person)
{
    const TTileData* pose = MainSystem->GetImage(std::uint8_t(person.Image), std::uint8_t(person.Pose));
    const std::int32_t half = pose ? pose->MaxX() / 2 : 0;
    return {person.X + half - ViewX + kViewAnchorX, person.Y - ViewY + kViewAnchorY};
}

// The screen point ReadCursor turns into `client`.
POINT ToScreen(POINT client)
{
    if (DisplaySettings.FullScreen)
        return client;
    return {client.x + Basic->Left() + TForm::kBorderLeft, client.y + Basic->Top() + TForm::kBorderTop};
}

// The view step edge scrolling takes for a cursor at `client`, on one axis.
std::int32_t EdgeStep(std::int32_t at, std::int32_t last, std::int32_t step)
{
    return (at <= 0 ? -step : 0) + (at >= last ? step : 0);
}

bool Holds(const SoakFrameInput& in, int key)
{
    return std::find(in.Keys.begin(), in.Keys.end(), key) != in.Keys.end();
}

const char* ModeName()
{
    return DisplaySettings.FullScreen ? "fullscreen" : "window";
}

// What the run went through, for the closing lines and the coverage checks.
struct SoakTally {
    int Frames = 0;
    int Toggles = 0;
    int Losses = 0;
    int ThrowsIntoFullSlots = 0;
    int MostBallsThrown = 0; // actor slots taken while throwing into a table that was not crowded
    int Clicks = 0;
    int Throws = 0;
    int EdgeFrames = 0;
    // Live DirectDraw surfaces in each display mode when first seen there.
    std::map<bool, int> Surfaces;
    // Frames and seconds spent in each display mode (true: full screen).
    std::map<bool, std::pair<int, double>> Time;
};

} // namespace

TEST_F(SoakTest, ScriptedPlayKeepsTheCharacterOnGroundTheMapAllows)
{
    std::string error;
    const SoakSettings settings = SoakSettingsFromEnvironment(error);
    ASSERT_TRUE(error.empty()) << error;
    // Every failure names the seed that replays it.
    SCOPED_TRACE(testing::Message() << "replay with ORVO_SOAK_SEED=" << settings.Seed
                                    << " ORVO_SOAK_FRAMES=" << settings.Frames);

    std::ofstream rssLog;
    if (!settings.RssLogPath.empty()) {
        rssLog.open(settings.RssLogPath);
        ASSERT_TRUE(rssLog) << "cannot write " << settings.RssLogPath;
        rssLog << "# frame mode vmrss_kb\n";
    }

    SoakScript script(settings.Seed);
    std::mt19937 crowdRng(settings.Seed);
    SoakTally tally;
    bool stopped = false;
    bool expectFullScreen = true;
    SoakFrameInput last;
    const auto started = std::chrono::steady_clock::now();

    // Ends the run from inside the loop: Esc through the event queue, as a user would.
    auto stop = [&] {
        stopped = true;
        if (!platform::testing::PostKeyDown(VK_ESCAPE, 0)) {
            ADD_FAILURE() << "Esc could not be queued";
            Basic->Close();
        }
    };

    auto pump = Application.OnIdle;
    ASSERT_TRUE(pump);
    auto frame = [&](TObject* sender, bool& done) {
        if (tally.Frames == settings.Frames)
            return stop();
        // The Alt+Enter queued after the last frame has been handled by now.
        if (DisplaySettings.FullScreen != expectFullScreen) {
            ADD_FAILURE() << "frame " << tally.Frames << ": Alt+Enter did not toggle the display";
            return stop();
        }
        TPerson* person = Player();
        if (!person || !Display || !Display->DDObject) {
            ADD_FAILURE() << "frame " << tally.Frames << ": the world or the display is gone";
            return stop();
        }

        const SoakFrameInput in = script.Next(OnScreen(*person));
        platform::testing::ReleaseAllScriptedKeys();
        for (int key : in.Keys)
            platform::testing::SetScriptedKey(key, true);
        platform::testing::SetScriptedCursor(ToScreen(in.Cursor));
        IDirectDraw7* dd = Display->DDObject.Get();
        if (in.LoseSurfaces) {
            platform::ddraw_testing::LoseSurfaces(dd);
            ++tally.Losses;
        }
        if (in.CrowdActorSlots)
            CrowdActorSlots(crowdRng);
        const bool throwsIntoFullSlots = Holds(in, VK_RBUTTON) && OccupiedActorSlots() == kActorSlotCount;
        const int presents = platform::ddraw_testing::PresentCount(dd);
        const std::int32_t viewX = ViewX;
        const std::int32_t viewY = ViewY;

        const bool fullScreen = DisplaySettings.FullScreen;
        const auto frameStart = std::chrono::steady_clock::now();
        pump(sender, done);
        ++tally.Frames;
        auto& time = tally.Time[fullScreen];
        ++time.first;
        time.second += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();

        ASSERT_EQ(FrameCount, tally.Frames);
        ASSERT_TRUE(boxes.empty()) << "frame " << tally.Frames << " showed the error display: " << boxes.front();
        ASSERT_FALSE(Application.Terminated()) << "frame " << tally.Frames << " closed the program";
        person = Player();
        ASSERT_TRUE(person) << "frame " << tally.Frames << " freed the character";
        if (!person->CanStandAt(person->ExactX, person->ExactY)) {
            ADD_FAILURE() << "frame " << tally.Frames << " (" << script.Activity() << ", " << ModeName()
                          << "): the character stands at (" << person->ExactX << ", " << person->ExactY
                          << "), where the map does not let it stand; walking " << person->Walking << " toward ("
                          << person->Target.x << ", " << person->Target.y << ")";
            return stop();
        }
        // The frame read the cursor where the script put it, in either display mode.
        EXPECT_EQ(std::int32_t(std::uint32_t(ViewX) - std::uint32_t(viewX)),
                  EdgeStep(in.Cursor.x, kScreenWidth - 1, 16))
            << "frame " << tally.Frames << ", cursor x " << in.Cursor.x << " in " << ModeName();
        EXPECT_EQ(std::int32_t(std::uint32_t(ViewY) - std::uint32_t(viewY)),
                  EdgeStep(in.Cursor.y, kScreenHeight - 1, 6))
            << "frame " << tally.Frames << ", cursor y " << in.Cursor.y << " in " << ModeName();
        if (in.LoseSurfaces) {
            // Restored within the frame that met the loss: the picture was shown.
            EXPECT_GT(platform::ddraw_testing::PresentCount(dd), presents)
                << "frame " << tally.Frames << ": nothing shown after the surfaces were lost in " << ModeName();
            EXPECT_EQ(Display->Primary->IsLost(), DD_OK) << "frame " << tally.Frames;
        }
        // Toggles and losses make surfaces anew; they must not leave old ones behind.
        const int surfaces = platform::ddraw_testing::LiveSurfaceCount(dd);
        const auto known = tally.Surfaces.emplace(DisplaySettings.FullScreen, surfaces).first;
        EXPECT_EQ(surfaces, known->second) << "frame " << tally.Frames << ": live surfaces in " << ModeName();

        tally.ThrowsIntoFullSlots += throwsIntoFullSlots ? 1 : 0;
        if (Holds(in, VK_RBUTTON) && !in.CrowdActorSlots)
            tally.MostBallsThrown = std::max(tally.MostBallsThrown, OccupiedActorSlots() - 1);
        tally.Clicks += Holds(in, VK_LBUTTON) && !Holds(last, VK_LBUTTON) ? 1 : 0;
        tally.Throws += Holds(in, VK_RBUTTON) ? 1 : 0;
        tally.EdgeFrames += (EdgeStep(in.Cursor.x, kScreenWidth - 1, 1) || EdgeStep(in.Cursor.y, kScreenHeight - 1, 1));
        // Flushed line by line: a run that dies keeps its log.
        if (rssLog.is_open() && tally.Frames % settings.RssEvery == 0)
            rssLog << tally.Frames << ' ' << ModeName() << ' ' << ResidentKilobytes() << std::endl;

        if (in.ToggleFullScreen) {
            ASSERT_TRUE(platform::testing::PostKeyDown(VK_RETURN, ssAlt));
            expectFullScreen = !expectFullScreen;
            ++tally.Toggles;
        }
        last = in;
    };
    Application.OnIdle = [&](TObject* sender, bool& done) {
        done = false;
        if (stopped)
            return;
        frame(sender, done);
        // One fault is enough: the frames after it would only repeat it.
        if (!stopped && HasFailure())
            stop();
    };
    Application.Run();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %d frames in %.1f s (%.0f frames/s), seed %u: %d toggles, %d surface losses, %d clicks, "
                "%d frames throwing (%d of them into all %d actor slots full; at most %d balls from throws alone), "
                "%d at an edge\n",
                tally.Frames, seconds, tally.Frames / seconds, settings.Seed, tally.Toggles, tally.Losses, tally.Clicks,
                tally.Throws, tally.ThrowsIntoFullSlots, kActorSlotCount, tally.MostBallsThrown, tally.EdgeFrames);
    for (const auto& [fullScreen, time] : tally.Time)
        std::printf("soak: %d frames in %s, %.2f ms a frame\n", time.first, fullScreen ? "full screen" : "a window",
                    time.first ? 1000.0 * time.second / time.first : 0.0);
    EXPECT_EQ(tally.Frames, settings.Frames);
    EXPECT_FALSE(Display) << "Esc ended the program and released the display";
    if (settings.Frames >= 5000) {
        // The script did what the soak is for (any seed does, given this many frames).
        EXPECT_GE(tally.Toggles, 2);
        EXPECT_GE(tally.Losses, 4);
        EXPECT_GT(tally.ThrowsIntoFullSlots, 0);
        // Throwing alone reaches the balls' steady state: about their mean life of 60 frames.
        EXPECT_GT(tally.MostBallsThrown, 50);
        EXPECT_GT(tally.Clicks, 10);
        EXPECT_GT(tally.EdgeFrames, 0);
    }
}
