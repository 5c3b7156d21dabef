// Platform-private: FluidSynth's objects owned like any other, each freed by its own call.
#pragma once

#include <fluidsynth.h>

#include <memory>

namespace platform::dmusic {

struct FluidSettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct FluidSynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
using FluidSettingsPtr = std::unique_ptr<fluid_settings_t, FluidSettingsDeleter>;
using FluidSynthPtr = std::unique_ptr<fluid_synth_t, FluidSynthDeleter>;

} // namespace platform::dmusic
