// The sound output a performance plays through: an SDL audio device whose callback pulls
// samples from the performance's player.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::dmusic {

class AudioOutput {
  public:
    // Fills interleaved stereo floats; runs on the audio thread.
    using Source = std::function<void(float* samples, int frames)>;

    // Opened paused. Empty when there is no audio device; `error` then says why.
    static std::unique_ptr<AudioOutput> Open(int sampleRate, Source source, std::string& error);
    // Waits for a callback in progress, so the source may go right after.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void Start();

    // A thread SDL did not make, that opened an output, calls this before it ends: SDL keeps
    // per-thread state (its error text) that only its own threads free by themselves.
    static void EndOfThread();

  private:
    explicit AudioOutput(Source source) : source_(std::move(source)) {}
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Source source_;
    std::uint32_t device_ = 0;
};

} // namespace platform::dmusic
