// Platform-private: keeps the synthesiser's output below full scale without touching music
// that never gets there.
#pragma once

namespace platform::dmusic {

// A brick-wall limiter: the gain drops at once to whatever keeps a frame's loudest channel
// at the ceiling, and climbs back to 1 over about a quarter of a second. Music whose peaks
// stay below the ceiling passes sample for sample.
class PeakLimiter {
  public:
    static constexpr float kCeiling = 0.98f;

    explicit PeakLimiter(int sampleRate);

    // Interleaved samples of `channels` channels, in place.
    void Process(float* samples, int frames, int channels);
    void Reset() { gain_ = 1.0f; }
    float Gain() const { return gain_; }

  private:
    float gain_ = 1.0f;
    float release_; // the share of the way back to 1 gained per frame
};

} // namespace platform::dmusic
