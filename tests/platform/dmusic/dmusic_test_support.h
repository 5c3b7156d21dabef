// Shared setup of the music tests: captured output, and every object and COM start given back.
#pragma once

#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/dmusic_testing.h"
#include "platform/dmusic/midi_test_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace dmusic_test {

namespace hooks = platform::dmusic_testing;

// How long a test waits for a performance's start: far more than it takes on a loaded machine.
inline constexpr double kStartSeconds = 30;

// Performances render only when asked, so each test decides how much music has played.
// The checks run in the destructor, after the test's own members have let go.
class CapturedMusicTest : public ::testing::Test {
  protected:
    CapturedMusicTest()
    {
        hooks::ResetTestHooks();
        hooks::SetCaptureOutput(true);
    }
    ~CapturedMusicTest() override
    {
        // A failed Init leaves COM started, as the shell leaves it; the next test starts clean.
        while (hooks::ComDepth() > 0)
            CoUninitialize();
        hooks::ResetTestHooks();
        EXPECT_EQ(hooks::LiveObjectCount(), 0) << "a DirectMusic object was not released";
    }
};

// Also starts COM on the test's thread, for tests that talk to the platform directly.
class DirectMusicTest : public CapturedMusicTest {
  protected:
    DirectMusicTest() { EXPECT_EQ(CoInitialize(nullptr), S_OK); }

    static ComPtr<IDirectMusicPerformance> MakePerformance();
    // Made, initialised, given its default port and started.
    static ComPtr<IDirectMusicPerformance> ReadyPerformance();
    static ComPtr<IDirectMusicLoader> MakeLoader();
    static ComPtr<IDirectMusicSegment> LoadFromMemory(IDirectMusicLoader* loader, const midi_bytes::Bytes& bytes);
    // Loaded and downloaded to `performance`, ready to play.
    static ComPtr<IDirectMusicSegment> PlayableSegment(IDirectMusicPerformance* performance,
                                                       const midi_bytes::Bytes& bytes);
};

// The General MIDI soundfont the install script brings (fluid-soundfont-gm).
inline constexpr const char* kFluidR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Tests played on the real soundfont; each skips, saying why, where it is not installed.
class GeneralMidiTest : public DirectMusicTest {
  protected:
    void SetUp() override
    {
        if (!std::filesystem::is_regular_file(kFluidR3))
            GTEST_SKIP() << "needs the General MIDI soundfont of fluid-soundfont-gm";
        hooks::SetSoundFont(kFluidR3);
    }
};

DMUS_OBJECTDESC MemoryDescription(const midi_bytes::Bytes& bytes);

// `seconds` of a capturing performance's output.
std::vector<float> RenderSeconds(IDirectMusicPerformance* performance, double seconds);
float Peak(const std::vector<float>& samples);
double Rms(const std::vector<float>& samples);

} // namespace dmusic_test
