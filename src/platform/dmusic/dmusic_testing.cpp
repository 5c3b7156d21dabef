// The DirectMusic test hooks over the platform-private state and objects.
#include "platform/dmusic/dmusic_testing.h"

#include "platform/dmusic/performance.h"
#include "platform/dmusic/soundfont_location.h"
#include "platform/dmusic/synthesizer.h"
#include "platform/dmusic/test_state.h"

namespace platform::dmusic_testing {
namespace {

// Carries out the test hooks in two ways: some write settings into the shared dmusic::TestState(),
// others look into a performance and translate its private types into the public ones. Those that
// take an interface pointer first cast it to the concrete Performance. The cast gives null for a
// null pointer or another implementation, and each caller then answers a default value instead of
// failing. Settings must be made before the performance they are meant for is initialised.
dmusic::Performance* Ours(IDirectMusicPerformance* performance)
{
    return dynamic_cast<dmusic::Performance*>(performance);
}

StartState Translated(dmusic::Performance::StartState state)
{
    using From = dmusic::Performance::StartState;
    switch (state) {
    case From::NotStarted:
        return StartState::NotStarted;
    case From::Starting:
        return StartState::Starting;
    case From::Ready:
        return StartState::Ready;
    case From::Failed:
        return StartState::Failed;
    case From::ClosedDown:
        return StartState::ClosedDown;
    }
    // Reached only by a value outside the enumerators; every named state returns from the switch.
    return StartState::NotStarted;
}

Preset Translated(dmusic::PresetId preset)
{
    return {preset.bank, preset.program};
}

std::set<Preset> Translated(const std::set<dmusic::PresetId>& presets)
{
    std::set<Preset> out;
    for (dmusic::PresetId preset : presets)
        out.insert(Translated(preset));
    return out;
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

void HoldStart(StartStep step)
{
    dmusic::TestState().startGate = std::make_shared<dmusic::StartGate>(
        step == StartStep::BeforeSoundFont ? dmusic::StartStep::BeforeSoundFont : dmusic::StartStep::BeforeReady);
}

void ReleaseStart()
{
    // Moving the pointer out empties the shared state before the gate opens, while the local copy
    // keeps the gate alive through Open. Without a gate this does nothing, so a repeated call is
    // harmless.
    if (std::shared_ptr<dmusic::StartGate> gate = std::move(dmusic::TestState().startGate))
        gate->Open();
}

bool WaitUntilStartHeld(double seconds)
{
    const std::shared_ptr<dmusic::StartGate>& gate = dmusic::TestState().startGate;
    // With no gate set, this answers false at once and does not wait.
    return gate && gate->WaitUntilReached(seconds);
}

StartState WaitForStart(IDirectMusicPerformance* performance, double seconds)
{
    dmusic::Performance* ours = Ours(performance);
    return ours ? Translated(ours->WaitForStart(seconds)) : StartState::NotStarted;
}

void ResetTestHooks()
{
    // Must come before the state is replaced: that drops the state's pointer to the gate, and
    // ReleaseStart could then no longer reach a start still held there.
    ReleaseStart();
    dmusic::TestState() = {};
}

std::string FoundSoundFont()
{
    dmusic::SoundFontSearch search = dmusic::FindGeneralMidiSoundFont();
    // The search can end with a path that is not a loadable soundfont, so the result is checked
    // before it is reported.
    return dmusic::Synthesizer::IsSoundFont(search.found) ? search.found : std::string();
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
    // The four player values come from this one call; the rest are read by separate calls, so on a
    // running performance they may belong to a slightly later moment.
    dmusic::SongPlayer::Status player = ours->PlayerStatus();
    PerformanceStatus status;
    status.start = Translated(ours->State());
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

std::set<Preset> ResidentPresets(IDirectMusicPerformance* performance)
{
    dmusic::Performance* ours = Ours(performance);
    return ours ? Translated(ours->ResidentPresets()) : std::set<Preset>{};
}

Preset ChannelPreset(IDirectMusicPerformance* performance, int channel)
{
    dmusic::Performance* ours = Ours(performance);
    return ours ? Translated(ours->ChannelPreset(channel)) : Preset{-1, -1};
}

std::set<Preset> PresetsSelectedBy(const std::string& soundFont, const std::vector<std::uint8_t>& bytes)
{
    std::optional<dmusic::MidiSong> song = dmusic::ReadStandardMidiFile(bytes);
    std::unique_ptr<dmusic::Synthesizer> synthesizer =
        song ? dmusic::Synthesizer::Make(soundFont, dmusic::Performance::kSampleRate) : nullptr;
    // A synthesiser exists only if the song was read, so testing it alone also makes the
    // dereference of song valid.
    return synthesizer ? Translated(synthesizer->PresetsSelectedBy(*song)) : std::set<Preset>{};
}

int LiveObjectCount()
{
    // The namespace qualifier is needed: the bare name would find this function itself and
    // recurse. The same holds for ComDepth below.
    return dmusic::LiveObjectCount();
}

int ComDepth()
{
    return dmusic::ComDepth();
}

} // namespace platform::dmusic_testing
