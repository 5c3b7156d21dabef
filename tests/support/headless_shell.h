// Test fixture: the program's main form made as the program makes it, headless, with scripted
// input and message boxes caught; tear-down leaves the process as a fresh test expects it.
#pragma once

#include "actors/Random.h"
#include "app/MainUnit.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic_testing.h"
#include "platform/win/input.h"
#include "platform/win/system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace headless_shell_detail {

// The view the program starts with. The world globals are constant-initialised, so this
// reads them before anything (any earlier test in the process) has scrolled.
inline const POINT kStartView{ViewX, ViewY};

} // namespace headless_shell_detail

// Everything a headless run of the program leaves behind, given back: the forms, the world,
// the caught boxes, scripted input, the layers' test hooks and COM.
inline void EndHeadlessProgram()
{
    Application.DestroyForms();
    Basic = nullptr;
    MainSystem.reset();
    platform::testing::SetMessageBoxHandler(nullptr);
    platform::testing::ReleaseAllScriptedKeys();
    platform::testing::UseScriptedInput(false);
    platform::testing::ForgetKeyEvents();
    platform::ddraw_testing::ResetTestHooks();
    platform::dmusic_testing::ResetTestHooks();
    // A player whose Init failed keeps COM started (the program ends right after); the next
    // test's player must find it stopped.
    while (platform::dmusic_testing::ComDepth() > 0)
        CoUninitialize();
}

// The process as a fresh start of the program finds it, whatever earlier tests did: the
// layers' test hooks reset, the same random sequence, the same view and a frame-rate readout
// that starts counting afresh, so a seed or a recording replays the same play. `silent`: no soundfont, so the music
// player cannot start.
inline void StartLikeAFreshProcess(bool silent)
{
    platform::ddraw_testing::ResetTestHooks();
    platform::dmusic_testing::ResetTestHooks();
    if (silent)
        platform::dmusic_testing::SetSoundFont("");
    RestartRandom();
    ViewX = headless_shell_detail::kStartView.x;
    ViewY = headless_shell_detail::kStartView.y;
    SetDefaultDisplaySettings();
    ResetProgramExitStatus();
    FrameRateCounters = {};
}

class HeadlessShellTest : public ::testing::Test {
  protected:
    // Whether the music player starts. Without a soundfont it cannot, and the program runs
    // silently as on a machine without one (loading the real one in every test is slow).
    enum class TMusic { Silent, AsInstalled };

    explicit HeadlessShellTest(TMusic music = TMusic::Silent) : music_(music) {}

    // Settings the program is to start with, made before the form exists.
    virtual void ConfigureProgram() {}

    void SetUp() override
    {
        StartLikeAFreshProcess(music_ == TMusic::Silent);
        ConfigureProgram();
        platform::testing::UseScriptedInput(true);
        platform::testing::ReleaseAllScriptedKeys();
        platform::testing::SetScriptedCursor({0, 0});
        platform::testing::SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT type) {
            boxes.push_back(text);
            boxTypes.push_back(type);
            return IDOK;
        });
        Application.Initialize();
        Basic = Application.CreateForm<TBasic>();
    }

    void TearDown() override { EndHeadlessProgram(); }

    std::vector<std::string> boxes;
    std::vector<UINT> boxTypes;

  private:
    TMusic music_;
};
