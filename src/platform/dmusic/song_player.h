// Plays one tune on the synthesiser: sends each message when its sample comes up, renders
// the samples between messages, and stops at the tune's end.
#pragma once

#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/peak_limiter.h"
#include "platform/dmusic/synthesizer.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace platform::dmusic {

// Start and Stop come from the caller's thread, Render from the audio thread; one lock keeps
// them apart (a render of one audio buffer holds it for well under a millisecond).
class SongPlayer {
  public:
    explicit SongPlayer(Synthesizer& synthesizer) : synthesizer_(synthesizer), limiter_(synthesizer.SampleRate()) {}

    // From the beginning, replacing whatever played.
    void Start(std::shared_ptr<const MidiSong> song);
    // All music stops at once.
    void Stop();
    // Stops only when `song` is what plays.
    void StopIfPlaying(const MidiSong* song);
    // Interleaved stereo at the synthesiser's rate; advances the tune.
    void Render(float* samples, int frames);

    struct Status {
        bool playing = false;
        const MidiSong* song = nullptr; // the last tune started, until Stop
        std::int64_t frame = 0;         // position in it
        std::uint64_t renderedFrames = 0;
        float peak = 0; // the loudest sample rendered since the last Start, after the limiter
    };
    Status CurrentStatus() const;

  private:
    std::int64_t EventFrame(std::size_t index) const;
    std::int64_t EndFrame() const;
    void StopLocked();

    Synthesizer& synthesizer_;
    // Dense songs at the synthesiser's gain would clip; the title tune never reaches it.
    PeakLimiter limiter_;
    mutable std::mutex mutex_;
    std::shared_ptr<const MidiSong> song_;
    bool playing_ = false;
    std::size_t nextEvent_ = 0;
    std::int64_t frame_ = 0;
    std::uint64_t renderedFrames_ = 0;
    float peak_ = 0;
};

} // namespace platform::dmusic
