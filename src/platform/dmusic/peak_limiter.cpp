// The output limiter.
#include "platform/dmusic/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace platform::dmusic {

namespace {

constexpr double kReleaseSeconds = 0.25;

} // namespace

PeakLimiter::PeakLimiter(int sampleRate)
    : release_(float(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(sampleRate, 1)))))
{
}

void PeakLimiter::Process(float* samples, int frames, int channels)
{
    for (int f = 0; f < frames; ++f, samples += channels) {
        float loudest = 0;
        bool finite = true;
        for (int c = 0; c < channels; ++c) {
            finite = finite && std::isfinite(samples[c]);
            loudest = std::max(loudest, std::fabs(samples[c]));
        }
        // Not a number or infinity would poison the gain for good; such a frame is silenced.
        if (!finite) {
            std::fill(samples, samples + channels, 0.0f);
            continue;
        }
        if (loudest * gain_ > kCeiling) {
            gain_ = kCeiling / loudest;
            // The quotient may round up by an ulp; the product must not pass the ceiling.
            while (loudest * gain_ > kCeiling)
                gain_ = std::nextafter(gain_, 0.0f);
        }
        if (gain_ < 1.0f) {
            for (int c = 0; c < channels; ++c)
                samples[c] *= gain_;
            gain_ = std::min(1.0f, gain_ + (1.0f - gain_) * release_);
        }
    }
}

} // namespace platform::dmusic
