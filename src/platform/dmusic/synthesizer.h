// The General MIDI synthesiser: FluidSynth over a soundfont whose samples are read by need.
#pragma once

#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/preset_id.h"

#include <memory>
#include <set>
#include <string>

namespace platform::dmusic {

class Synthesizer {
  public:
    static constexpr int kChannels = 2;

    // Whether `path` holds a whole soundfont, judged by its size and first bytes only.
    static bool IsSoundFont(const std::string& path);
    // A synthesiser over the soundfont. Only the presets' headers are read here (about a tenth
    // of a second for the General MIDI set); a preset's samples are read when a channel
    // selects it or it is pinned, and no channel selects one before the first Reset. Empty
    // when the soundfont cannot be read.
    static std::unique_ptr<Synthesizer> Make(const std::string& soundFont, int sampleRate);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // Back to General MIDI defaults (programs, controllers, drums on channel 10) for `song`:
    // the channels that play the reset's piano or drum kit hold it, the others hold no preset
    // until the song selects theirs.
    void Reset(const MidiSong& song);
    // A channel message, or a system exclusive one of `song`.
    void Send(const MidiEvent& event, const MidiSong& song);
    // Every voice ends now, without its release.
    void AllSoundsOff();
    // Interleaved stereo.
    void Write(float* samples, int frames);

    // The presets the tune's channels select, as this soundfont resolves them.
    std::set<PresetId> PresetsSelectedBy(const MidiSong& song) const;
    // Reads the preset's samples now and keeps them while no channel selects it, so a change
    // to it mid-tune sounds at once. False when the font lacks it or its samples cannot be read.
    bool Pin(PresetId preset);
    void Unpin(PresetId preset);
    // What the channel holds now; {-1, -1} for none.
    PresetId ChannelPreset(int channel) const;

    int SampleRate() const { return sampleRate_; }

  private:
    struct Fluid;
    Synthesizer(std::unique_ptr<Fluid> fluid, int sampleRate);

    std::unique_ptr<Fluid> fluid_;
    int sampleRate_;
};

} // namespace platform::dmusic
