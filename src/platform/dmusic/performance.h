// The performance: its synthesiser, the player that feeds it and the sound output, plus the
// segments whose instruments it holds.
#pragma once

#include "platform/dmusic/audio_output.h"
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/segment.h"
#include "platform/dmusic/song_player.h"
#include "platform/dmusic/synthesizer.h"
#include "platform/dmusic/test_state.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace platform::dmusic {

class DirectMusicObject final : public RefCounted<IDirectMusic> {
  public:
    HRESULT QueryInterface(REFIID riid, void** object) override;

  private:
    LiveObject live_;
};

class Performance final : public RefCounted<IDirectMusicPerformance> {
  public:
    static constexpr int kSampleRate = 44100;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT Init(IDirectMusic** directMusic, IDirectSound* directSound, HWND window) override;
    HRESULT AddPort(IDirectMusicPort* port) override;
    HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                        IDirectMusicSegmentState** segmentState) override;
    HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME delay,
                 DWORD flags) override;
    HRESULT CloseDown() override;

    // GUID_Download and GUID_Unload of a segment.
    HRESULT Download(const Segment& segment);
    HRESULT Unload(const Segment& segment);

    // For the test hooks.
    bool Initialised() const { return sound_ != nullptr; }
    bool PortAdded() const { return portAdded_; }
    bool Captured() const { return sound_ && !sound_->output; }
    SongPlayer::Status PlayerStatus() const;
    std::vector<float> RenderCaptured(int frames);
    int Plays() const { return plays_; }
    int Stops() const { return stops_; }
    int DownloadedSegments() const { return int(downloaded_.size()); }

  private:
    // Members go in reverse order: the output (and its audio thread) first, then the player,
    // then the synthesiser.
    struct Sound {
        explicit Sound(std::unique_ptr<Synthesizer> s) : synthesizer(std::move(s)), player(*synthesizer) {}
        std::unique_ptr<Synthesizer> synthesizer;
        SongPlayer player;
        std::unique_ptr<AudioOutput> output; // none when a test captures the samples
    };

    std::unique_ptr<Sound> sound_;
    ComPtr<IDirectMusic> directMusic_;
    bool closedDown_ = false;
    bool portAdded_ = false;
    std::set<std::uint64_t> downloaded_; // segment ids
    int plays_ = 0;
    int stops_ = 0;
    LiveObject live_;
};

} // namespace platform::dmusic
