// A listening aid: renders a MIDI file through a General MIDI soundfont into a 16-bit stereo WAV file.
#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Plays a MIDI file through a soundfont with FluidSynth and writes the sound to a WAV file.
// Settings come first, since the synthesizer is created from them; the player and the file
// renderer are then attached to that synthesizer. The main loop asks the renderer for one block
// after another until the player stops or a block fails. The owning pointers release the objects
// in reverse order of creation, so the synthesizer outlives its player and renderer, and the
// settings outlive the synthesizer.
template <auto Free> struct Deleter {
    template <typename T> void operator()(T* p) const { Free(p); }
};
using Settings = std::unique_ptr<fluid_settings_t, Deleter<delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<delete_fluid_player>>;
using Renderer = std::unique_ptr<fluid_file_renderer_t, Deleter<delete_fluid_file_renderer>>;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: tunerender IN.mid SOUNDFONT.sf2 OUT.wav [GAIN]\n");
        return 2;
    }
    Settings settings(new_fluid_settings());
    // The renderer takes no path of its own; it finds the output file through these settings.
    fluid_settings_setstr(settings.get(), "audio.file.name", argv[3]);
    fluid_settings_setstr(settings.get(), "audio.file.type", "wav");
    fluid_settings_setstr(settings.get(), "audio.file.format", "s16");
    fluid_settings_setnum(settings.get(), "synth.sample-rate", 44100.0);
    // Render as fast as the machine allows rather than in real time.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    // The synthesizer's own default gain (0.2) unless another is asked for.
    if (argc == 5)
        fluid_settings_setnum(settings.get(), "synth.gain", std::atof(argv[4]));

    Synth synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), argv[2], 1) == FLUID_FAILED) {
        std::fprintf(stderr, "tunerender: cannot load soundfont %s\n", argv[2]);
        return 1;
    }
    Player player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add(player.get(), argv[1]) != FLUID_OK) {
        std::fprintf(stderr, "tunerender: cannot read %s\n", argv[1]);
        return 1;
    }
    Renderer renderer(new_fluid_file_renderer(synth.get()));
    if (!renderer) {
        std::fprintf(stderr, "tunerender: cannot write %s\n", argv[3]);
        return 1;
    }
    fluid_player_play(player.get());
    // With sample timing, rendering a block is what moves the player forward, so this loop drives
    // the tune as well as the output.
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING)
        if (fluid_file_renderer_process_block(renderer.get()) != FLUID_OK)
            break;
    fluid_player_join(player.get());
    return 0;
}
