// FluidSynth behind the synthesiser: its soundfont, messages, pinned presets and rendering.
#include "platform/dmusic/synthesizer.h"

#include "files/byte_order.h"
#include "platform/dmusic/fluid_handles.h"

#include "platform/dmusic/preset_scan.h"
#include "platform/dmusic/song_start.h"
#include "platform/dmusic/synth_settings.h"

#include <fluidsynth.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace platform::dmusic {
namespace {

using SettingsPtr = FluidSettingsPtr;
using SynthPtr = FluidSynthPtr;

void SilenceFluidSynthLog()
{
    // The player says what is wrong in its own words; FluidSynth would print its warnings too.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace

struct Synthesizer::Fluid {
    // Declared first, released last: the synthesiser keeps a pointer to its settings.
    SettingsPtr settings;
    SynthPtr synth;
    int fontId = FLUID_FAILED;
    fluid_sfont_t* font = nullptr; // owned by the synthesiser
};

// A whole RIFF "sfbk" file. FluidSynth's own check reads only the first bytes, and a file that
// passes it but is cut short sends it on to other loaders that complain on the console.
bool Synthesizer::IsSoundFont(const std::string& path)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    unsigned char head[12] = {};
    if (path.empty() || error || size < sizeof head || !file.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    const std::uintmax_t riffSize = orvo_files::LoadLe32(head + 4);
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0 && riffSize + 8 == size &&
           fluid_is_soundfont(path.c_str());
}

std::unique_ptr<Synthesizer> Synthesizer::Make(const std::string& soundFont, int sampleRate)
{
    SilenceFluidSynthLog();
    if (!IsSoundFont(soundFont))
        return nullptr;
    auto fluid = std::make_unique<Fluid>();
    fluid->settings.reset(NewSynthSettings(sampleRate));
    if (!fluid->settings)
        return nullptr;
    fluid->synth.reset(new_fluid_synth(fluid->settings.get()));
    if (!fluid->synth)
        return nullptr;
    // Loaded without selecting presets: selecting the reset's piano and drum kit on every
    // channel would read their samples (about 16 MB) for tunes that may never play them.
    fluid->fontId = fluid_synth_sfload(fluid->synth.get(), soundFont.c_str(), 0);
    if (fluid->fontId == FLUID_FAILED)
        return nullptr;
    fluid->font = fluid_synth_get_sfont_by_id(fluid->synth.get(), fluid->fontId);
    if (!fluid->font)
        return nullptr;
    return std::unique_ptr<Synthesizer>(new Synthesizer(std::move(fluid), sampleRate));
}

Synthesizer::Synthesizer(std::unique_ptr<Fluid> fluid, int sampleRate)
    : fluid_(std::move(fluid)), sampleRate_(sampleRate)
{
}

Synthesizer::~Synthesizer() = default;

void Synthesizer::Reset(const MidiSong& song)
{
    ResetForSong(fluid_->synth.get(), fluid_->fontId, song);
}

void Synthesizer::Send(const MidiEvent& e, const MidiSong& song)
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
    case 0xF0:
        // FluidSynth acts on the General MIDI, GS and XG resets, GS drum parts and tunings,
        // and ignores the rest.
        if (e.sysEx < song.sysEx.size()) {
            const std::vector<std::uint8_t>& body = song.sysEx[e.sysEx];
            fluid_synth_sysex(synth, reinterpret_cast<const char*>(body.data()), int(body.size()), nullptr, nullptr,
                              nullptr, 0);
        }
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

std::set<PresetId> Synthesizer::PresetsSelectedBy(const MidiSong& song) const
{
    return dmusic::PresetsSelectedBy(fluid_->font, song);
}

bool Synthesizer::Pin(PresetId preset)
{
    return fluid_synth_pin_preset(fluid_->synth.get(), fluid_->fontId, preset.bank, preset.program) == FLUID_OK;
}

void Synthesizer::Unpin(PresetId preset)
{
    fluid_synth_unpin_preset(fluid_->synth.get(), fluid_->fontId, preset.bank, preset.program);
}

PresetId Synthesizer::ChannelPreset(int channel) const
{
    fluid_preset_t* preset = fluid_synth_get_channel_preset(fluid_->synth.get(), channel);
    return preset ? PresetId{fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)} : PresetId{-1, -1};
}

} // namespace platform::dmusic
