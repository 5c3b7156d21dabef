// The soundfont subset tool: writes a soundfont holding only the presets a MIDI file plays.
#include "midi_presets.h"
#include "sample_pack.h"
#include "soundfont.h"
#include "subset.h"

#include "files/whole_file.h"
#include "platform/dmusic/midi_file.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Runs the tool from command line to written files. main parses the options, reads the font and
// the tune, works out which presets and notes to keep, cuts the font down to them, and writes the
// result plain and, if asked, packed. Exit status is 2 for a bad command line, 1 for a failure
// while working and 0 for success. Errors thrown by the reading, cutting and writing steps all end
// in the one catch block, which prints their message.
int Usage()
{
    std::fprintf(stderr, "usage: sf2subset FONT.sf2 TUNE.mid OUT.sf2 [--whole-presets] [--keep BANK:PROGRAM]...\n"
                         "                 [--pack OUT.sf2pack]\n"
                         "Writes OUT.sf2 with the presets of FONT.sf2 that TUNE.mid selects, and those kept whole.\n"
                         "Only the zones the tune's notes play are kept, unless --whole-presets. --pack writes the\n"
                         "same soundfont packed for a page to download as well.\n");
    return 2;
}

// %n stores how many characters were consumed and is not counted in sscanf's result, so trailing
// text can be refused: "0:5x" converts both numbers but uses 3 of 4 characters. Bank 128 is
// allowed because the drum kits live there. `preset` may be altered even when the result is false.
bool ParsePreset(const std::string& text, sf2subset::PresetId& preset)
{
    int used = 0;
    return std::sscanf(text.c_str(), "%d:%d%n", &preset.bank, &preset.program, &used) == 2 &&
           used == int(text.size()) && preset.bank >= 0 && preset.bank <= 128 && preset.program >= 0 &&
           preset.program <= 127;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    // A set, so naming the same preset twice has no further effect.
    std::set<sf2subset::PresetId> extra;
    sf2subset::Zones zones = sf2subset::Zones::Played;
    std::string packPath;
    for (int i = 4; i < argc; ++i) {
        sf2subset::PresetId preset;
        if (std::string(argv[i]) == "--whole-presets")
            zones = sf2subset::Zones::All;
        else if (std::string(argv[i]) == "--keep" && i + 1 < argc && ParsePreset(argv[++i], preset))
            extra.insert(preset);
        else if (std::string(argv[i]) == "--pack" && i + 1 < argc)
            packPath = argv[++i];
        else
            return Usage();
    }
    try {
        const sf2subset::SoundFont font = sf2subset::ReadSoundFont(orvo_files::ReadFile(argv[1]));
        const auto song = platform::dmusic::ReadStandardMidiFile(orvo_files::ReadFile(argv[2]));
        if (!song) {
            std::fprintf(stderr, "sf2subset: %s is not a standard MIDI file\n", argv[2]);
            return 1;
        }
        const std::set<sf2subset::PresetId> available = sf2subset::PresetsOf(font);
        sf2subset::NotesByPreset keep = sf2subset::PresetsSelectedBy(*song, available);
        for (const sf2subset::PresetId& preset : extra) {
            // A preset named by hand must exist exactly; the fallbacks that apply to the tune's
            // own program changes are not used here.
            if (!available.contains(preset)) {
                std::fprintf(stderr, "sf2subset: %s has no preset %d:%d\n", argv[1], preset.bank, preset.program);
                return 1;
            }
            // Replaces whatever notes the tune plays on this preset with the full set, so its
            // zones stay even when only played zones are kept.
            keep[preset] = sf2subset::EveryNote();
        }
        const sf2subset::SoundFont subset = sf2subset::Subset(font, keep, zones);
        const std::vector<std::uint8_t> bytes = sf2subset::WriteSoundFont(subset);
        // The plain soundfont is written before packing starts, so it remains if packing fails.
        orvo_files::WriteFileAtomically(argv[3], bytes);
        std::size_t packed = 0;
        if (!packPath.empty()) {
            const std::vector<std::uint8_t> pack = sf2subset::PackSoundFont(subset);
            orvo_files::WriteFileAtomically(packPath, pack);
            packed = pack.size();
        }
        std::printf("%s: %zu presets (", argv[3], keep.size());
        const char* separator = "";
        for (const auto& [preset, notes] : keep) {
            std::printf("%s%d:%d", separator, preset.bank, preset.program);
            separator = " ";
        }
        // Each record list ends in a terminal record that describes nothing real, hence the minus
        // one.
        std::printf("), %zu instruments, %zu samples, %zu bytes", subset.instruments.size() - 1,
                    subset.sampleHeaders.size() - 1, bytes.size());
        if (!packPath.empty())
            std::printf(", packed in %zu", packed);
        std::printf("\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sf2subset: %s\n", e.what());
        return 1;
    }
    return 0;
}
