// The shell: start-up, the keys it knows, the full-screen toggle, the cursor and the error
// display, with the whole form running headless.
#include "platform/rtl/binary_file.h"
#include "support/headless_shell.h"
#include "support/problem_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Both helpers call the form directly instead of queueing a message, so whatever a key causes has
// already happened when Key returns and the next line can check it.
class ShellTest : public HeadlessShellTest {
  protected:
    void Show() { Basic->Show(); }
    void Key(WORD key, TShiftState shift = 0) { Basic->FormKeyDown(Basic, key, shift); }
};

} // namespace

TEST_F(ShellTest, StartsInFullScreenWithTheDisplayReadyAndNoMusic)
{
    ASSERT_TRUE(Display);
    ASSERT_TRUE(Effects3D);
    EXPECT_TRUE(Effects3D->Ready);
    ASSERT_TRUE(Music);
    EXPECT_FALSE(Basic->MusicReady) << "without a soundfont the program runs silently";
    EXPECT_TRUE(Display->Primary);
    EXPECT_TRUE(Display->DeviceSettings.FullScreen);
    EXPECT_EQ(Basic->BorderStyle(), TBorderStyle::None);
    EXPECT_EQ(Basic->Caption(), "OrvoNew");
    EXPECT_FALSE(Application.Terminated());
    Show();
    EXPECT_TRUE(MainSystem);
    EXPECT_EQ(FrameCount, 0);
    // Showing the form runs no frame by itself: the counter is still 0 here, and one NextFrame
    // call takes it to 1.
    Basic->NextFrame();
    EXPECT_EQ(FrameCount, 1) << "the first frame sees FrameCount 1";
}

TEST_F(ShellTest, EscapeAndF12CloseWithAnyModifier)
{
    struct Case {
        WORD key;
        TShiftState shift;
    };
    for (Case c : {Case{VK_ESCAPE, 0}, Case{VK_F12, 0}, Case{VK_ESCAPE, ssShift}, Case{VK_F12, ssCtrl}}) {
        Show();
        ASSERT_TRUE(MainSystem);
        Key(c.key, c.shift);
        EXPECT_FALSE(MainSystem) << c.key << " frees the world";
        EXPECT_TRUE(Application.Terminated()) << c.key;
        EXPECT_FALSE(Basic->Visible());
        // The key has freed the world and ended the application, so the next case needs a new
        // form. The SetUp after the last case also leaves a live fixture for the TearDown that
        // gtest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(ShellTest, EnterWithoutAltDoesNothing)
{
    Show();
    Key(VK_RETURN);
    // The near misses: Enter with the other two modifiers but no Alt, then Alt with a key that
    // isn't Enter.
    Key(VK_RETURN, ssCtrl | ssShift);
    Key('A', ssAlt);
    EXPECT_TRUE(DisplaySettings.FullScreen);
    EXPECT_FALSE(Application.Terminated());
    EXPECT_TRUE(MainSystem);
}

TEST_F(ShellTest, AltEnterTogglesBetweenFullScreenAndAWindow)
{
    Show();
    // Kept only to compare addresses after the second toggle; a world rebuilt on the way would
    // lose the game in progress.
    TMainSystem* world = MainSystem.get();
    Key(VK_RETURN, ssAlt);
    EXPECT_FALSE(DisplaySettings.FullScreen);
    EXPECT_FALSE(Display->DeviceSettings.FullScreen);
    EXPECT_TRUE(Display->Clipper);
    EXPECT_EQ(Basic->BorderStyle(), TBorderStyle::Sizeable);
    // The outer size is the 800 by 600 client area plus the frame: 8 more across and 28 more down.
    EXPECT_EQ(Basic->Width(), 808);
    EXPECT_EQ(Basic->Height(), 628);
    EXPECT_EQ(Basic->ClientWidth(), 800);
    EXPECT_EQ(Basic->ClientHeight(), 600);
    Basic->NextFrame();

    Key(VK_RETURN, ssAlt);
    EXPECT_TRUE(DisplaySettings.FullScreen);
    EXPECT_EQ(Basic->BorderStyle(), TBorderStyle::None);
    EXPECT_EQ(Display->PixelCode, 2);
    EXPECT_EQ(MainSystem.get(), world) << "the world is untouched by the toggle";
    // Effects3D holds a back buffer reference of its own, so a toggle that renewed only Display's
    // would leave the effects drawing into the old surface.
    EXPECT_EQ(Effects3D->BackBuffer.Get(), Display->BackBuffer.Get()) << "effects draw into the new back buffer";
    Basic->NextFrame();
    EXPECT_FALSE(Application.Terminated());
}

TEST_F(ShellTest, AFailedSetupAtTheToggleClosesTheForm)
{
    Show();
    // Armed after Show, so start-up has already succeeded and the failure falls on the set-up done
    // by the toggle.
    platform::ddraw_testing::FailCall("SetCooperativeLevel", 1, DDERR_GENERIC);
    Key(VK_RETURN, ssAlt);
    EXPECT_TRUE(Application.Terminated());
    EXPECT_FALSE(MainSystem);
    EXPECT_EQ(Basic->BorderStyle(), TBorderStyle::Sizeable) << "the geometry step still runs";
    EXPECT_EQ(ProgramExitStatus(), 1);
}

TEST_F(ShellTest, CursorIsRelativeToTheClientAreaInAWindow)
{
    Show();
    Key(VK_RETURN, ssAlt);
    // With the form at (100, 50), the client area starts at (104, 74): 4 in for the left border,
    // 24 down for the top one.
    Basic->SetBounds(100, 50, 808, 628);
    platform::testing::SetScriptedCursor({104, 74});
    Basic->ReadCursor();
    EXPECT_EQ(CursorPos, (POINT{0, 0}));
    // Left of and above the client area: 60 - 104 = -44 and 20 - 74 = -54.
    platform::testing::SetScriptedCursor({60, 20});
    Basic->ReadCursor();
    EXPECT_EQ(CursorPos, (POINT{-44, -54})) << "not clamped";

    // In full screen no origin is subtracted, so the screen point that gave (0, 0) in the window
    // now comes back as it is.
    Key(VK_RETURN, ssAlt);
    platform::testing::SetScriptedCursor({104, 74});
    Basic->ReadCursor();
    EXPECT_EQ(CursorPos, (POINT{104, 74}));
}

TEST_F(ShellTest, AnEscapingExceptionShowsOneBoxAndStopsTheFrames)
{
    Show();
    ASSERT_TRUE(Application.OnIdle);
    // The test stands in for the message loop here: it calls the idle handler once and passes on
    // what escapes.
    Application.OnIdle = [](TObject*, bool&) { throw EInOutError("Read beyond end of file"); };
    try {
        bool done = true;
        auto idle = Application.OnIdle;
        idle(&Application, done);
    } catch (...) {
        // Called inside the catch block because the exception isn't passed as an argument; it is
        // only reachable while it is the one being handled.
        Application.HandleException(&Application);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Read beyond end of file");
    // Masked, so other style bits of the box don't matter.
    EXPECT_EQ(boxTypes[0] & MB_ICONERROR, MB_ICONERROR);
    EXPECT_FALSE(Application.OnIdle) << "no further frames";
    EXPECT_FALSE(Application.OnException);
    EXPECT_TRUE(Application.Terminated());
    EXPECT_FALSE(MainSystem);
}

TEST_F(ShellTest, TheMessageLoopRunsFramesUntilEscape)
{
    // A real run of the loop: the idle handler pumps frames; after a few, Esc arrives.
    int frames = 0;
    // The form's own handler is copied out first; a wrapper that called Application.OnIdle would
    // call itself without end.
    auto pump = Application.OnIdle;
    Application.OnIdle = [&](TObject* s, bool& done) {
        pump(s, done);
        // The count goes up after the frame has run, so Esc arrives with five frames complete and
        // FrameCount agrees with the local count.
        if (++frames == 5)
            Key(VK_ESCAPE);
    };
    Application.Run();
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(FrameCount, 5);
    EXPECT_FALSE(Display) << "destroying the form releases the display";
    EXPECT_FALSE(Effects3D);
    EXPECT_FALSE(Music);
    EXPECT_EQ(ProgramExitStatus(), 0) << "Esc is a clean end";
}

TEST_F(ShellTest, TheErrorDisplayEndsTheRunWithStatusOneAndNamesTheFileOnStderr)
{
    struct Case {
        const char* What;
        std::function<void()> Raise;
        std::string Box;
        // Line differs from Box only when the exception carries a file name, which is then put in
        // front of the text.
        std::string Line;
    };
    const std::string reading = kReadBeyondEndOfFile;
    const Case cases[] = {
        {"a short map", [] { throw EInOutError(kReadBeyondEndOfFile, 100, "/games/orvo/Parola.HMp"); }, reading,
         "/games/orvo/Parola.HMp: " + reading},
        {"a read error from no file", [] { throw EInOutError(kReadBeyondEndOfFile, 100); }, reading, reading},
        {"a canvas without a device context", [] { throw EInvalidOperation("Canvas does not allow drawing"); },
         "Canvas does not allow drawing", "Canvas does not allow drawing"},
        {"a foreign exception", [] { throw std::runtime_error("out of sorts"); }, "out of sorts", "out of sorts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Emptied for each case, so the count of one below is this case's box alone.
        boxes.clear();
        ProblemLines lines;
        // The real loop: a few frames, then one that raises.
        int frames = 0;
        auto pump = Application.OnIdle;
        // The captures refer to locals of this pass, which outlive the handler's use because Run
        // returns before the pass ends.
        Application.OnIdle = [&](TObject* s, bool& done) {
            pump(s, done);
            if (++frames == 3)
                c.Raise();
        };
        Application.Run();
        EXPECT_EQ(frames, 3) << "no frame after the error";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.Box) << "the box keeps the exception's own text";
        EXPECT_EQ(lines.Lines(), std::vector<std::string>{c.Line});
        EXPECT_EQ(ProgramExitStatus(), 1);
        TearDown();
        SetUp();
        // The status was 1 just above, so this shows that setting up again resets it and one
        // failed run doesn't mark the next.
        EXPECT_EQ(ProgramExitStatus(), 0) << "a new run starts clean";
    }
}
