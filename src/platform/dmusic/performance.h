// The performance: its synthesiser, the player that feeds it and the sound output, made off
// the caller's thread, plus the segments whose instruments it holds.
#pragma once

#include "platform/dmusic/audio_output.h"
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/resident_presets.h"
#include "platform/dmusic/segment.h"
#include "platform/dmusic/song_player.h"
#include "platform/dmusic/start_gate.h"
#include "platform/dmusic/synthesizer.h"
#include "platform/dmusic/test_state.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace platform::dmusic {

class DirectMusicObject final : public RefCounted<IDirectMusic> {
  public:
    HRESULT QueryInterface(REFIID riid, void** object) override;

  private:
    LiveObject live_;
};

// Init answers at once and a thread of its own reads the soundfont and opens the output.
// Until that start is done, downloads, plays and stops are remembered: a tune played before
// it starts from its beginning when the sound is ready.
class Performance final : public RefCounted<IDirectMusicPerformance> {
  public:
    static constexpr int kSampleRate = 44100;

    enum class StartState { NotStarted, Starting, Ready, Failed, ClosedDown };

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT Init(IDirectMusic** directMusic, IDirectSound* directSound, HWND window) override;
    HRESULT AddPort(IDirectMusicPort* port) override;
    HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                        IDirectMusicSegmentState** segmentState) override;
    HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME delay,
                 DWORD flags) override;
    // Waits for a start still running (it gives up at its next step) and gives everything back.
    HRESULT CloseDown() override;

    // GUID_Download and GUID_Unload of a segment.
    HRESULT Download(const Segment& segment);
    HRESULT Unload(const Segment& segment);

    // For the test hooks.
    StartState State() const;
    StartState WaitForStart(double seconds) const;
    bool Initialised() const;
    bool PortAdded() const;
    bool Captured() const;
    SongPlayer::Status PlayerStatus() const;
    std::vector<float> RenderCaptured(int frames);
    std::set<PresetId> ResidentPresets() const;
    PresetId ChannelPreset(int channel) const;
    int Plays() const;
    int Stops() const;
    int DownloadedSegments() const;

  private:
    // Members go in reverse order: the output (and its audio thread) first, then what it plays.
    struct Sound {
        explicit Sound(std::unique_ptr<Synthesizer> s)
            : synthesizer(std::move(s)), player(*synthesizer), resident(*synthesizer)
        {
        }
        std::unique_ptr<Synthesizer> synthesizer;
        SongPlayer player;
        dmusic::ResidentPresets resident;
        std::unique_ptr<AudioOutput> output; // none when a test captures the samples
    };

    // What the start needs, taken on the caller's thread.
    struct StartPlan {
        std::string soundFont;
        bool captureOutput = false;
        bool audioOutputUnavailable = false;
        std::shared_ptr<StartGate> gate;
    };

    void RunStart(const StopRequest& stop, const StartPlan& plan);
    void FailStart(HRESULT result);
    // Under mutex_: hands the sound over and carries out what was asked meanwhile.
    void PublishLocked(std::unique_ptr<Sound> sound);
    // Under mutex_: the sound once the start is done, else null.
    Sound* ReadyLocked() const { return state_ == StartState::Ready ? sound_.get() : nullptr; }
    void ForgetPendingLocked(const MidiSong* song);
    // Under mutex_: what every call first asks, whichever sound plays (performance_calls.cpp).
    bool InitialisedLocked() const;
    // S_OK and the segment to play, or why it cannot be played.
    HRESULT PlayableLocked(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime, Segment*& ours) const;
    // S_OK and the segment to stop (null: all music), or why the call is refused.
    HRESULT StoppableLocked(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME delay,
                            DWORD flags, const Segment*& target) const;

    mutable std::mutex mutex_; // between the caller's thread and the start
    mutable std::condition_variable startDone_;
    StartState state_ = StartState::NotStarted;
    HRESULT startFailure_ = S_OK;
    std::unique_ptr<Sound> sound_;
    std::shared_ptr<const MidiSong> pending_;                             // played when the start is done
    std::map<std::uint64_t, std::shared_ptr<const MidiSong>> downloaded_; // by segment id
    ComPtr<IDirectMusic> directMusic_;
    bool portAdded_ = false;
    int plays_ = 0;
    int stops_ = 0;
    LiveObject live_;
    // Last: stopped and joined before any member it uses goes.
    StartThread start_;
};

} // namespace platform::dmusic
