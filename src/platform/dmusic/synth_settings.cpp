// Settings shared by the playing synthesiser and the preset scan, so both read a tune alike.
#include "platform/dmusic/synth_settings.h"

namespace platform::dmusic {

fluid_settings_t* NewSynthSettings(int sampleRate)
{
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings)
        return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // Locking samples into memory needs privileges a game does not have.
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Only the samples of the presets a channel selects (or that are pinned) are read from the
    // soundfont: a tune of a few instruments holds a few megabytes, not the whole set.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // Roland's default device number: GS messages in files are addressed to it, and FluidSynth
    // otherwise answers only messages sent to every device.
    fluid_settings_setint(settings, "synth.device-id", 0x10);
    // FluidSynth's default gain (0.2) leaves a General MIDI tune near -22 dBFS, far quieter
    // than the system's other sounds; 0.6 lifts it about 10 dB and still leaves headroom for
    // dense chords.
    fluid_settings_setnum(settings, "synth.gain", 0.6);
    return settings;
}

} // namespace platform::dmusic
