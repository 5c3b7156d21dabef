// libFuzzer target: outside bytes through the soundfont reader, then whatever it takes through
// the subset (every preset, one note each) and the writer, whose file it must take back; and
// through the pack's unpacking.
#include "midi_presets.h"
#include "require.h"
#include "sample_pack.h"
#include "soundfont.h"
#include "subset.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const sf2subset::SoundFont font = sf2subset::ReadSoundFont(bytes);
        sf2subset::NotesByPreset keep;
        for (const sf2subset::PresetId& preset : sf2subset::PresetsOf(font))
            keep[preset] = {{60, 100}};
        for (auto zones : {sf2subset::Zones::Played, sf2subset::Zones::All}) {
            const sf2subset::SoundFont subset = sf2subset::Subset(font, keep, zones);
            const std::vector<std::uint8_t> written = sf2subset::WriteSoundFont(subset);
            try {
                const sf2subset::SoundFont again = sf2subset::ReadSoundFont(written);
                Require(sf2subset::PresetsOf(again).size() <= keep.size());
                Require(sf2subset::UnpackSoundFont(sf2subset::PackSoundFont(subset)) == written);
            } catch (const sf2subset::FormatError&) {
                Require(false); // a subset the reader refuses
            }
        }
    } catch (const sf2subset::FormatError&) {
    }
    try {
        sf2subset::UnpackSoundFont(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    } catch (const sf2subset::FormatError&) {
    }
    return 0;
}
