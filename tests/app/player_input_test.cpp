// Input as a player's devices give it: a touchpad's tap (a press and a release before the
// next poll) counts for one frame, and losing the focus lets go of what was held and stops
// reading the cursor.
#include "actors/Mirage.h"
#include "app/PlaySession.h"
#include "support/replay_run.h"

#include "platform/win/window_focus.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each call is itself a poll and can change the answer of the next one: after a tap the first call
// returns true and the second false. Bit 0x8000 is the one that says the key is down now.
bool Down(int key)
{
    return (std::uint16_t(GetAsyncKeyState(key)) & 0x8000) != 0;
}

// Open grass below and left of where the character starts.
constexpr POINT kWalkTarget{250, 430};

class PlayerInputTest : public HeadlessShellTest {
  protected:
    // Dereferences twice without a check, so the world must exist and the player's slot must be
    // filled.
    const TMirage& Character() const { return *MainSystem->Actors[std::size_t(PlayerSlot)]; }

    int LiveActors() const
    {
        // Empty slots stay in the list as null, so its size says nothing; each comparison adds 0
        // or 1.
        int live = 0;
        for (const auto& actor : MainSystem->Actors)
            live += actor != nullptr;
        return live;
    }

    // A press and a release both arrive before the next frame, as a tap does.
    void Tap(int button)
    {
        // Both messages are queued before the pump runs, so no poll can fall between them. A
        // failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(platform::testing::PostMouseButton(button, true));
        ASSERT_TRUE(platform::testing::PostMouseButton(button, false));
        Application.ProcessMessages();
    }

    // Calls the frame directly, without the message loop, so posted input must already have been
    // pumped, as Tap does.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Basic->NextFrame();
    }
};

} // namespace

TEST_F(PlayerInputTest, ATapIsDownForOnePollThenUp)
{
    Basic->Show();
    for (int button : {VK_LBUTTON, VK_RBUTTON}) {
        SCOPED_TRACE(button);
        Tap(button);
        EXPECT_TRUE(Down(button)) << "the poll after a tap sees the button down";
        EXPECT_FALSE(Down(button)) << "and the next one up";
    }
}

TEST_F(PlayerInputTest, ALeftTapWalksTheCharacterAndARightTapThrows)
{
    Basic->Show();
    platform::testing::SetScriptedCursor(kWalkTarget);
    Frames(1);
    // Read after one frame has run, so that whatever the first frame does to the position is not
    // counted as walking.
    const float startX = Character().ExactX;
    const float startY = Character().ExactY;
    Tap(VK_LBUTTON);
    Frames(60);
    // The margins ask for a clear move in the right direction, not for arrival at the target.
    EXPECT_LT(Character().ExactX, startX - 50) << "the tap sent the character left";
    EXPECT_GT(Character().ExactY, startY + 20) << "and down";

    // Counted after the walk, so only what appears during the throw's single frame can raise the
    // number.
    const int actors = LiveActors();
    platform::testing::SetScriptedCursor({700, 150});
    Tap(VK_RBUTTON);
    Frames(1);
    EXPECT_GT(LiveActors(), actors) << "the tap threw an ice ball";
}

TEST_F(PlayerInputTest, ARecordedTapReplaysToTheSameEnd)
{
    const std::filesystem::path file = std::filesystem::current_path() / "player-input" / "tap.orvorec";
    std::filesystem::create_directories(file.parent_path());
    TPlaySession recording(TSessionMode::Record, file.string(), TFrameShots("", 0));
    PlaySession = &recording;
    Basic->Show();
    platform::testing::SetScriptedCursor(kWalkTarget);
    Frames(5);
    Tap(VK_LBUTTON);
    Frames(55);
    Basic->Close();
    EndHeadlessProgram();
    // The global points at a local object, so it is cleared before the assertions below can leave
    // the test early.
    PlaySession = nullptr;
    std::string problem;
    ASSERT_TRUE(recording.Finish(problem)) << problem;
    // If the tap were lost while recording, a replay could still end in the same state; a changed
    // position shows that there was something to replay.
    EXPECT_EQ(recording.EndLine().find("character (1500.00, 1400.00)"), std::string::npos)
        << "the tap walked the character: " << recording.EndLine();

    const ProgramRunResult replayed = ReplayHeadless(file);
    ASSERT_EQ(replayed.Outcome.Status, 0);
    EXPECT_EQ(replayed.Outcome.EndLine, recording.EndLine());
}

TEST_F(PlayerInputTest, LosingTheFocusLetsGoOfWhatWasHeld)
{
    Basic->Show();
    // Scripted keys stay down until they are set up again, unlike the posted messages in Tap.
    platform::testing::SetScriptedKey(VK_RBUTTON, true);
    platform::testing::SetScriptedKey(VK_LEFT, true);
    ASSERT_TRUE(Down(VK_RBUTTON));
    platform::SetWindowFocused(Basic->Handle(), false);
    EXPECT_FALSE(Down(VK_RBUTTON)) << "an inactive window has nothing held";
    EXPECT_FALSE(Down(VK_LEFT));

    // Back with the devices still saying down (the release went to another window): up
    // until the button is let go, or pressed anew.
    platform::SetWindowFocused(Basic->Handle(), true);
    // The scripted state still says down for both; regaining the focus alone must not bring a held
    // key back.
    EXPECT_FALSE(Down(VK_RBUTTON));
    EXPECT_FALSE(Down(VK_LEFT));
    platform::testing::SetScriptedKey(VK_LEFT, false);
    EXPECT_FALSE(Down(VK_LEFT));
    platform::testing::SetScriptedKey(VK_LEFT, true);
    EXPECT_TRUE(Down(VK_LEFT)) << "let go and held again";
    // The scripted right button was never let go, so this covers the other way back: a new press
    // message alone is enough.
    ASSERT_TRUE(platform::testing::PostMouseButton(VK_RBUTTON, true));
    Application.ProcessMessages();
    EXPECT_TRUE(Down(VK_RBUTTON)) << "pressed anew";
    // No release was posted, so unlike a tap the press outlasts the first poll.
    EXPECT_TRUE(Down(VK_RBUTTON));
}

TEST_F(PlayerInputTest, AnInactiveWindowRunsOnWithTheCursorItLastRead)
{
    Basic->Show();
    // Alt+Enter leaves full screen, which runs no frames without the focus. The key is passed
    // through a temporary object that lives until the call ends.
    Basic->HandleKey(*std::make_unique<WORD>(VK_RETURN), ssAlt);
    ASSERT_FALSE(DisplaySettings.FullScreen);
    const POINT origin = Basic->ClientOrigin();
    // Scripted positions are screen points; less the client origin, this one is x = -40, just
    // outside the window's left edge.
    platform::testing::SetScriptedCursor({origin.x - 40, origin.y + 300});
    Frames(1);
    ASSERT_EQ(CursorPos.x, -40);
    platform::SetWindowFocused(Basic->Handle(), false);
    // If this point were read, CursorPos.x would become 400 and the scrolling would stop.
    platform::testing::SetScriptedCursor({origin.x + 400, origin.y + 300});
    const std::int32_t view = ViewX;
    const int frame = FrameCount;
    bool done = true;
    // Goes through the idle handler instead of Frames, because running on without the focus is
    // what is being checked.
    for (int i = 0; i < 5; ++i)
        Basic->AppIdle(Basic, done);
    EXPECT_EQ(FrameCount, frame + 5) << "a window without the focus keeps running";
    EXPECT_EQ(CursorPos.x, -40) << "the cursor is not read while the focus is away";
    // Five frames at 16 each move the view by 80.
    EXPECT_EQ(ViewX, view - 5 * 16) << "and left of the window it scrolls the view";
    platform::SetWindowFocused(Basic->Handle(), true);
    Frames(1);
    EXPECT_EQ(CursorPos.x, 400);
}
