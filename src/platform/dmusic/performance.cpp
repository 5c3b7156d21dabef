// The performance: Init makes the synthesiser and the output, PlaySegment starts a tune as the
// primary segment, Stop silences it, CloseDown gives everything back.
#include "platform/dmusic/performance.h"

#include "platform/dmusic/query_interface.h"
#include "platform/dmusic/soundfont_location.h"

namespace platform::dmusic {
HRESULT DirectMusicObject::QueryInterface(REFIID riid, void** object)
{
    return AnswerInterface<IDirectMusic>(this, IID_IDirectMusic, riid, object);
}

HRESULT Performance::QueryInterface(REFIID riid, void** object)
{
    return AnswerInterface<IDirectMusicPerformance>(this, IID_IDirectMusicPerformance, riid, object);
}

HRESULT Performance::Init(IDirectMusic** directMusic, IDirectSound* directSound, HWND)
{
    if (sound_ || closedDown_)
        return DMUS_E_ALREADY_INITED;
    if (directSound)
        return E_INVALIDARG; // the performance brings its own output
    std::unique_ptr<Synthesizer> synthesizer = Synthesizer::Make(GeneralMidiSoundFont(), kSampleRate);
    if (!synthesizer)
        return DMUS_E_NO_SOUNDFONT;
    auto sound = std::make_unique<Sound>(std::move(synthesizer));
    if (!TestState().captureOutput) {
        if (TestState().audioOutputUnavailable)
            return DMUS_E_DRIVER_FAILED;
        SongPlayer* player = &sound->player;
        sound->output = AudioOutput::Open(kSampleRate, [player](float* s, int n) { player->Render(s, n); });
        if (!sound->output)
            return DMUS_E_DRIVER_FAILED;
    }
    sound_ = std::move(sound);
    if (directMusic) {
        if (*directMusic) {
            directMusic_ = *directMusic;
        } else {
            directMusic_ = ComPtr<IDirectMusic>::Adopt(new DirectMusicObject);
            directMusic_->AddRef();
            *directMusic = directMusic_.Get();
        }
    }
    return S_OK;
}

HRESULT Performance::AddPort(IDirectMusicPort* port)
{
    if (!sound_)
        return DMUS_E_NOT_INIT;
    if (port)
        return E_INVALIDARG; // only the default port exists
    if (!portAdded_ && sound_->output)
        sound_->output->Start();
    portAdded_ = true;
    return S_OK;
}

HRESULT Performance::PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                                 IDirectMusicSegmentState** segmentState)
{
    if (segmentState)
        *segmentState = nullptr;
    if (!sound_)
        return DMUS_E_NOT_INIT;
    if (!portAdded_)
        return DMUS_E_NO_PORT;
    if (!segment)
        return E_POINTER;
    if (flags != 0 || startTime != 0)
        return E_INVALIDARG; // only "primary segment, now"
    auto* ours = dynamic_cast<Segment*>(segment);
    if (!ours)
        return E_INVALIDARG;
    if (!downloaded_.contains(ours->Id()))
        return DMUS_E_NOT_DOWNLOADED;
    sound_->player.Start(ours->Song());
    ++plays_;
    if (segmentState)
        *segmentState = new SegmentState(ours);
    return S_OK;
}

HRESULT Performance::Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME delay,
                          DWORD flags)
{
    if (!sound_)
        return DMUS_E_NOT_INIT;
    if (delay != 0 || flags != 0)
        return E_INVALIDARG;
    if (segment) {
        auto* ours = dynamic_cast<Segment*>(segment);
        if (!ours)
            return E_INVALIDARG;
        sound_->player.StopIfPlaying(ours->Song().get());
    } else if (segmentState) {
        auto* state = dynamic_cast<SegmentState*>(segmentState);
        if (!state)
            return E_INVALIDARG;
        sound_->player.StopIfPlaying(state->Played()->Song().get());
    } else {
        sound_->player.Stop();
    }
    ++stops_;
    return S_OK;
}

HRESULT Performance::CloseDown()
{
    sound_.reset();
    directMusic_ = nullptr;
    downloaded_.clear();
    portAdded_ = false;
    closedDown_ = true;
    return S_OK;
}

HRESULT Performance::Download(const Segment& segment)
{
    if (!sound_)
        return DMUS_E_NOT_INIT;
    // The whole General MIDI set is on the synthesiser from Init on, so downloading is a
    // promise the performance keeps: PlaySegment plays only what was downloaded.
    downloaded_.insert(segment.Id());
    return S_OK;
}

HRESULT Performance::Unload(const Segment& segment)
{
    if (!sound_)
        return DMUS_E_NOT_INIT;
    // Without its instruments the tune cannot go on sounding.
    sound_->player.StopIfPlaying(segment.Song().get());
    return downloaded_.erase(segment.Id()) ? S_OK : S_FALSE;
}

SongPlayer::Status Performance::PlayerStatus() const
{
    return sound_ ? sound_->player.CurrentStatus() : SongPlayer::Status{};
}

std::vector<float> Performance::RenderCaptured(int frames)
{
    if (!Captured() || frames <= 0)
        return {};
    std::vector<float> samples(std::size_t(frames) * Synthesizer::kChannels);
    sound_->player.Render(samples.data(), frames);
    return samples;
}

} // namespace platform::dmusic
