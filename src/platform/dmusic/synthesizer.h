// The General MIDI synthesiser: FluidSynth over a soundfont that stays loaded for the next one.
#pragma once

#include "platform/dmusic/midi_file.h"

#include <memory>
#include <string>

namespace platform::dmusic {

class Synthesizer {
  public:
    static constexpr int kChannels = 2;

    // A fresh synthesiser (no voices, no reverberation left from before) over the soundfont.
    // The instruments are read once and shared: reading them takes a good part of a second,
    // making a synthesiser a few milliseconds. Empty when the soundfont cannot be read.
    static std::unique_ptr<Synthesizer> Make(const std::string& soundFont, int sampleRate);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // Back to General MIDI defaults (programs, controllers, drums on channel 10).
    void Reset();
    void Send(const MidiEvent& event);
    // Every voice ends now, without its release.
    void AllSoundsOff();
    // Interleaved stereo.
    void Write(float* samples, int frames);

    int SampleRate() const { return sampleRate_; }

  private:
    struct Fluid;
    Synthesizer(std::unique_ptr<Fluid> fluid, int sampleRate);

    std::unique_ptr<Fluid> fluid_;
    int sampleRate_;
};

// Unloads the kept soundfont, so the next synthesiser reads it again as at program start.
void ForgetLoadedSoundFont();

} // namespace platform::dmusic
