// The FluidSynth settings every synthesiser of the music is made with.
#pragma once

#include <fluidsynth.h>

namespace platform::dmusic {

// A new settings object the caller deletes; null when FluidSynth cannot make one.
fluid_settings_t* NewSynthSettings(int sampleRate);

} // namespace platform::dmusic
