// FluidSynth behind the synthesiser: the shared soundfont, settings, messages and rendering.
#include "platform/dmusic/synthesizer.h"

#include <fluidsynth.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace platform::dmusic {
namespace {

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
using SettingsPtr = std::unique_ptr<fluid_settings_t, SettingsDeleter>;
using SynthPtr = std::unique_ptr<fluid_synth_t, SynthDeleter>;

void SilenceFluidSynthLog()
{
    // The player reports nothing; FluidSynth would otherwise print its warnings.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

SettingsPtr MakeSettings(int sampleRate)
{
    SettingsPtr settings(new_fluid_settings());
    if (settings) {
        fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate);
        // Locking 150 MB of samples into memory needs privileges a game does not have.
        fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
        // FluidSynth's default gain (0.2) leaves a General MIDI tune near -22 dBFS, far
        // quieter than the system's other sounds; 0.6 lifts it about 10 dB and still leaves
        // headroom for dense chords.
        fluid_settings_setnum(settings.get(), "synth.gain", 0.6);
    }
    return settings;
}

// A whole RIFF "sfbk" file. FluidSynth's own check reads only the first bytes, and a file that
// passes it but is cut short sends it on to other loaders that complain on the console.
bool IsWholeSoundFont(const std::string& path)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    unsigned char head[12] = {};
    if (error || size < sizeof head || !file.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    std::uintmax_t riffSize = head[4] | head[5] << 8 | head[6] << 16 | std::uintmax_t(head[7]) << 24;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0 && riffSize + 8 == size &&
           fluid_is_soundfont(path.c_str());
}

// FluidSynth reads a soundfont only into a synthesiser, so a silent one owns it here and
// the playing ones borrow it (added to their stacks, removed before they go).
struct LoadedSoundFont {
    std::string path;
    SettingsPtr settings;
    SynthPtr owner;
    fluid_sfont_t* font = nullptr;

    static std::shared_ptr<LoadedSoundFont> Read(const std::string& path)
    {
        if (path.empty() || !IsWholeSoundFont(path))
            return nullptr;
        auto loaded = std::make_shared<LoadedSoundFont>();
        loaded->path = path;
        loaded->settings = MakeSettings(44100); // the owner never renders; any rate will do
        if (!loaded->settings)
            return nullptr;
        loaded->owner.reset(new_fluid_synth(loaded->settings.get()));
        if (!loaded->owner)
            return nullptr;
        int id = fluid_synth_sfload(loaded->owner.get(), path.c_str(), 0);
        if (id == FLUID_FAILED)
            return nullptr;
        loaded->font = fluid_synth_get_sfont_by_id(loaded->owner.get(), id);
        return loaded->font ? loaded : nullptr;
    }
};

struct SoundFontCache {
    std::mutex mutex;
    std::shared_ptr<LoadedSoundFont> kept; // the last one read
};

SoundFontCache& Cache()
{
    static SoundFontCache cache;
    return cache;
}

std::shared_ptr<LoadedSoundFont> SharedSoundFont(const std::string& path)
{
    SoundFontCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (cache.kept && cache.kept->path == path)
        return cache.kept;
    // A file that cannot be read leaves the kept one alone.
    std::shared_ptr<LoadedSoundFont> read = LoadedSoundFont::Read(path);
    if (read)
        cache.kept = read;
    return read;
}

} // namespace

struct Synthesizer::Fluid {
    // Declared first, released last: the synthesisers' voices read its samples.
    std::shared_ptr<LoadedSoundFont> soundFont;
    SettingsPtr settings;
    SynthPtr synth;

    ~Fluid()
    {
        if (synth)
            fluid_synth_remove_sfont(synth.get(), soundFont->font); // borrowed, not ours to free
    }
};

std::unique_ptr<Synthesizer> Synthesizer::Make(const std::string& soundFont, int sampleRate)
{
    SilenceFluidSynthLog();
    auto fluid = std::make_unique<Fluid>();
    fluid->soundFont = SharedSoundFont(soundFont);
    if (!fluid->soundFont)
        return nullptr;
    fluid->settings = MakeSettings(sampleRate);
    if (!fluid->settings)
        return nullptr;
    SynthPtr synth(new_fluid_synth(fluid->settings.get()));
    if (!synth || fluid_synth_add_sfont(synth.get(), fluid->soundFont->font) == FLUID_FAILED)
        return nullptr;
    fluid->synth = std::move(synth);
    fluid_synth_system_reset(fluid->synth.get()); // select the presets of the added soundfont
    return std::unique_ptr<Synthesizer>(new Synthesizer(std::move(fluid), sampleRate));
}

Synthesizer::Synthesizer(std::unique_ptr<Fluid> fluid, int sampleRate)
    : fluid_(std::move(fluid)), sampleRate_(sampleRate)
{
}

Synthesizer::~Synthesizer() = default;

void Synthesizer::Reset()
{
    fluid_synth_system_reset(fluid_->synth.get());
}

void Synthesizer::Send(const MidiEvent& e)
{
    fluid_synth_t* synth = fluid_->synth.get();
    int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, e.data1);
        break;
    case 0x90: // velocity 0 is a note-off, which FluidSynth knows
        fluid_synth_noteon(synth, channel, e.data1, e.data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, e.data1, e.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, e.data1, e.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, e.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, e.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, e.data1 | e.data2 << 7);
        break;
    default:
        break;
    }
}

void Synthesizer::AllSoundsOff()
{
    fluid_synth_all_sounds_off(fluid_->synth.get(), -1);
}

void Synthesizer::Write(float* samples, int frames)
{
    fluid_synth_write_float(fluid_->synth.get(), frames, samples, 0, 2, samples, 1, 2);
}

void ForgetLoadedSoundFont()
{
    std::shared_ptr<LoadedSoundFont> dropped;
    SoundFontCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    dropped = std::move(cache.kept);
}

} // namespace platform::dmusic
