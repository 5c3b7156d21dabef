// The preset scan: the tune's control messages go to a scratch synthesiser whose soundfont
// has the real font's presets and no samples, so FluidSynth's own channel rules (bank style,
// drum channels, GS drum parts, fallbacks) decide what each channel selects.
#include "platform/dmusic/preset_scan.h"

#include "platform/dmusic/fluid_handles.h"
#include "platform/dmusic/song_start.h"
#include "platform/dmusic/synth_settings.h"

#include <map>
#include <memory>
#include <vector>

namespace platform::dmusic {
namespace {

struct SfontDeleter {
    void operator()(fluid_sfont_t* s) const { delete_fluid_sfont(s); }
};
struct PresetDeleter {
    void operator()(fluid_preset_t* p) const { delete_fluid_preset(p); }
};

// A stand-in for each preset the real font has; asking the real font for a preset reads
// only its headers, never samples.
class MirrorFont {
  public:
    explicit MirrorFont(fluid_sfont_t* real) : real_(real)
    {
        font_.reset(new_fluid_sfont(&Name, &GetPreset, nullptr, nullptr, &KeepAlive));
        if (font_)
            fluid_sfont_set_data(font_.get(), this);
    }
    fluid_sfont_t* Font() const { return font_.get(); }

  private:
    struct Stub {
        PresetId id;
        std::unique_ptr<fluid_preset_t, PresetDeleter> preset;
    };

    static MirrorFont& Of(fluid_sfont_t* font) { return *static_cast<MirrorFont*>(fluid_sfont_get_data(font)); }
    static Stub& StubOf(fluid_preset_t* preset) { return *static_cast<Stub*>(fluid_preset_get_data(preset)); }

    static const char* Name(fluid_sfont_t*) { return "preset scan"; }
    static const char* PresetName(fluid_preset_t*) { return "stand-in"; }
    static int Bank(fluid_preset_t* preset) { return StubOf(preset).id.bank; }
    static int Program(fluid_preset_t* preset) { return StubOf(preset).id.program; }
    static int NoteOn(fluid_preset_t*, fluid_synth_t*, int, int, int) { return FLUID_OK; }
    static void FreePreset(fluid_preset_t*) {}         // the mirror owns its stand-ins
    static int KeepAlive(fluid_sfont_t*) { return 0; } // removed before its synthesiser goes

    static fluid_preset_t* GetPreset(fluid_sfont_t* font, int bank, int program)
    {
        MirrorFont& mirror = Of(font);
        PresetId id{bank, program};
        auto known = mirror.stubs_.find(id);
        if (known != mirror.stubs_.end())
            return known->second.preset.get();
        if (!fluid_sfont_get_preset(mirror.real_, bank, program))
            return nullptr;
        Stub& stub = mirror.stubs_[id];
        stub.id = id;
        stub.preset.reset(new_fluid_preset(font, &PresetName, &Bank, &Program, &NoteOn, &FreePreset));
        if (!stub.preset)
            return nullptr;
        fluid_preset_set_data(stub.preset.get(), &stub);
        return stub.preset.get();
    }

    fluid_sfont_t* real_;
    std::map<PresetId, Stub> stubs_; // node-based: a stub's address stays put
    std::unique_ptr<fluid_sfont_t, SfontDeleter> font_;
};

} // namespace

std::set<PresetId> PresetsSelectedBy(fluid_sfont_t* font, const MidiSong& song)
{
    std::set<PresetId> found;
    MirrorFont mirror(font);
    FluidSettingsPtr settings(NewSynthSettings(44100));
    if (!mirror.Font() || !settings)
        return found;
    // Nothing is ever rendered: no effects, few voices.
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.polyphony", 16);
    FluidSynthPtr synth(new_fluid_synth(settings.get()));
    const int fontId = synth ? fluid_synth_add_sfont(synth.get(), mirror.Font()) : FLUID_FAILED;
    if (fontId == FLUID_FAILED)
        return found;
    const int channels = fluid_synth_count_midi_channels(synth.get());
    auto record = [&](int channel) {
        // The preset itself, not the channel's bank and program: those stay as asked for when
        // FluidSynth falls back to another preset.
        if (fluid_preset_t* preset = fluid_synth_get_channel_preset(synth.get(), channel))
            found.insert({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)});
    };
    // The tune starts as the player starts it: a channel holds nothing until it selects a
    // preset, unless it plays the reset's.
    ResetForSong(synth.get(), fontId, song);
    for (int channel = 0; channel < channels; ++channel)
        record(channel);
    for (const MidiEvent& event : song.events) {
        int channel = event.status & 0x0F;
        switch (event.status & 0xF0) {
        case 0xB0:
            fluid_synth_cc(synth.get(), channel, event.data1, event.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth.get(), channel, event.data1);
            record(channel);
            break;
        case 0xF0: // a reset or a drum-part switch selects presets on any channel
            if (event.sysEx < song.sysEx.size()) {
                const std::vector<std::uint8_t>& body = song.sysEx[event.sysEx];
                fluid_synth_sysex(synth.get(), reinterpret_cast<const char*>(body.data()), int(body.size()), nullptr,
                                  nullptr, nullptr, 0);
                for (int other = 0; other < channels; ++other)
                    record(other);
            }
            break;
        default:
            break;
        }
    }
    fluid_synth_remove_sfont(synth.get(), mirror.Font());
    return found;
}

} // namespace platform::dmusic
