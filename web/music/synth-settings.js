// The synthesiser's settings the browser shares with the game's native ones
// (src/platform/dmusic/synth_settings.cpp, performance.h).

// The native performance's rate; a page's audio context is asked for the same.
export const SAMPLE_RATE = 44100;
// FluidSynth's own default (0.2) leaves General MIDI music about 10 dB quieter than this.
export const NATIVE_GAIN = 0.6;
