// The DirectMusic test hooks over the platform-private state and objects.
#include "platform/dmusic/dmusic_testing.h"

#include "platform/dmusic/performance.h"
#include "platform/dmusic/synthesizer.h"
#include "platform/dmusic/test_state.h"

namespace platform::dmusic_testing {
namespace {

dmusic::Performance* Ours(IDirectMusicPerformance* performance)
{
    return dynamic_cast<dmusic::Performance*>(performance);
}

} // namespace

void SetSoundFont(const std::string& path)
{
    dmusic::TestState().soundFont = path;
}

void SetCaptureOutput(bool capture)
{
    dmusic::TestState().captureOutput = capture;
}

void SetAudioOutputUnavailable(bool unavailable)
{
    dmusic::TestState().audioOutputUnavailable = unavailable;
}

void ResetTestHooks()
{
    dmusic::TestState() = {};
}

int SampleRate()
{
    return dmusic::Performance::kSampleRate;
}

std::vector<float> RenderCaptured(IDirectMusicPerformance* performance, int frames)
{
    dmusic::Performance* ours = Ours(performance);
    return ours ? ours->RenderCaptured(frames) : std::vector<float>{};
}

PerformanceStatus StatusOf(IDirectMusicPerformance* performance)
{
    dmusic::Performance* ours = Ours(performance);
    if (!ours)
        return {};
    dmusic::SongPlayer::Status player = ours->PlayerStatus();
    PerformanceStatus status;
    status.initialised = ours->Initialised();
    status.portAdded = ours->PortAdded();
    status.playing = player.playing;
    status.tuneFrame = player.frame;
    status.renderedFrames = player.renderedFrames;
    status.peak = player.peak;
    status.plays = ours->Plays();
    status.stops = ours->Stops();
    status.downloadedSegments = ours->DownloadedSegments();
    return status;
}

int LiveObjectCount()
{
    return dmusic::LiveObjectCount();
}

int ComDepth()
{
    return dmusic::ComDepth();
}

void ForgetLoadedSoundFont()
{
    dmusic::ForgetLoadedSoundFont();
}

} // namespace platform::dmusic_testing
