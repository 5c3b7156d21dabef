// The tune's clock: messages go to the synthesiser on their sample, rendering runs between.
#include "platform/dmusic/song_player.h"

#include <algorithm>
#include <cmath>

namespace platform::dmusic {

// Turns a tune's microsecond times into frame positions and splits each rendered buffer there, so
// a message need not wait for the next buffer. Start rewinds the position and Render advances it,
// both under mutex_; EventFrame, EndFrame and StopLocked take no lock and rely on their caller
// holding it.
void SongPlayer::Start(std::shared_ptr<const MidiSong> song)
{
    static const MidiSong kNothing;
    std::lock_guard lock(mutex_);
    synthesizer_.AllSoundsOff();
    synthesizer_.Reset(song ? *song : kNothing);
    song_ = std::move(song);
    playing_ = song_ != nullptr;
    nextEvent_ = 0;
    frame_ = 0;
    peak_ = 0;
    limiter_.Reset();
}

void SongPlayer::Stop()
{
    std::lock_guard lock(mutex_);
    StopLocked();
}

void SongPlayer::StopIfPlaying(const MidiSong* song)
{
    std::lock_guard lock(mutex_);
    // song_ outlives the tune's end, so this also cuts the last notes still ringing.
    if (song_.get() == song)
        StopLocked();
}

void SongPlayer::StopLocked()
{
    synthesizer_.AllSoundsOff();
    song_.reset();
    playing_ = false;
}

// Rounds down: at 44100 Hz, 10,000 microseconds give frame 441. Each time is converted from the
// tune's beginning, so rounding errors do not add up.
std::int64_t SongPlayer::EventFrame(std::size_t index) const
{
    // Times are capped well below the point where this product leaves 64 bits.
    return song_->events[index].timeUs * synthesizer_.SampleRate() / 1'000'000;
}

std::int64_t SongPlayer::EndFrame() const
{
    return song_->lengthUs * synthesizer_.SampleRate() / 1'000'000;
}

void SongPlayer::Render(float* samples, int frames)
{
    std::lock_guard lock(mutex_);
    float* out = samples;
    int left = frames;
    while (left > 0) {
        int chunk = left;
        if (playing_) {
            // Sends all that is due, several messages on one frame included. The next one then
            // lies past frame_, so the chunk is at least one frame and the loop advances.
            while (nextEvent_ < song_->events.size() && EventFrame(nextEvent_) <= frame_)
                synthesizer_.Send(song_->events[nextEvent_++], *song_);
            bool eventsLeft = nextEvent_ < song_->events.size();
            // With frame_ at 300, 512 frames wanted and the next message at 441, this chunk is 141
            // frames and the remaining 371 follow the message.
            std::int64_t until = eventsLeft ? EventFrame(nextEvent_) : EndFrame();
            if (!eventsLeft && until <= frame_)
                playing_ = false; // played once; the last notes ring out on their own
            else
                chunk = int(std::min<std::int64_t>(chunk, until - frame_));
        }
        synthesizer_.Write(out, chunk);
        out += std::ptrdiff_t(chunk) * Synthesizer::kChannels;
        left -= chunk;
        if (playing_)
            frame_ += chunk;
    }
    limiter_.Process(samples, frames, Synthesizer::kChannels);
    renderedFrames_ += std::uint64_t(frames);
    for (int i = 0; i < frames * Synthesizer::kChannels; ++i)
        peak_ = std::max(peak_, std::fabs(samples[i]));
}

SongPlayer::Status SongPlayer::CurrentStatus() const
{
    std::lock_guard lock(mutex_);
    return {playing_, song_.get(), frame_, renderedFrames_, peak_};
}

} // namespace platform::dmusic
