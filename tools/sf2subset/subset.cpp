// Cutting a soundfont down: the kept presets' records copied with their indices renumbered,
// and the sample data of the kept samples packed in the order it had.
#include "subset.h"

#include <algorithm>
#include <map>
#include <optional>

namespace sf2subset {
namespace {

// The format's minimum of zero points after each sample.
constexpr std::uint32_t kGuardPoints = 46;

// Old index to new, for the records a subset keeps.
using Renumbering = std::map<std::size_t, std::uint16_t>;

Renumbering Number(const std::set<std::size_t>& kept)
{
    Renumbering numbers;
    for (std::size_t old : kept)
        numbers.emplace(old, std::uint16_t(numbers.size()));
    return numbers;
}

constexpr std::uint16_t kKeyRange = 43;
constexpr std::uint16_t kVelocityRange = 44;

// What reaches a preset or an instrument: every note, or these.
struct Reach {
    bool all = false;
    std::set<Note> notes;
};

struct ZoneView {
    const std::vector<Zone>& zones;
    const std::vector<Generator>& generators;
    const std::vector<Modulator>& modulators;

    std::pair<std::size_t, std::size_t> Generators(std::size_t z) const
    {
        return {zones[z].firstGenerator, zones[z + 1].firstGenerator};
    }
    // The amount of the zone's first generator of `oper`, if it has one.
    std::optional<std::uint16_t> Find(std::size_t z, std::uint16_t oper) const
    {
        auto [first, last] = Generators(z);
        for (std::size_t g = first; g < last; ++g)
            if (generators[g].oper == oper)
                return generators[g].amount;
        return std::nullopt;
    }
    // The zone's key and velocity ranges where the format lets them stand: the key range first,
    // the velocity range first or right after it. FluidSynth drops them anywhere else, and so
    // such a zone takes every note.
    std::pair<std::optional<std::uint16_t>, std::optional<std::uint16_t>> Ranges(std::size_t z) const
    {
        auto [first, last] = Generators(z);
        std::optional<std::uint16_t> keys, velocities;
        std::size_t g = first;
        if (g < last && generators[g].oper == kKeyRange)
            keys = generators[g++].amount;
        if (g < last && generators[g].oper == kVelocityRange)
            velocities = generators[g].amount;
        return {keys, velocities};
    }
    bool Holds(std::size_t z, const Note& note) const
    {
        // A range is low byte to high byte, both included; a zone without one takes all.
        auto inside = [](std::optional<std::uint16_t> range, std::uint8_t value) {
            return !range || ((*range & 0xFF) <= value && value <= (*range >> 8));
        };
        auto [keys, velocities] = Ranges(z);
        return inside(keys, note.key) && inside(velocities, note.velocity);
    }
};

// The zones of one preset or instrument that `reach` plays, and the notes each passes on to
// the record its `indexOper` generator names. Zones without that generator (global ones)
// stay, whatever reaches them.
std::vector<std::size_t> PlayedZones(const ZoneView& view, std::pair<std::size_t, std::size_t> range,
                                     std::uint16_t indexOper, const Reach& reach, std::map<std::size_t, Reach>* onward)
{
    std::vector<std::size_t> kept;
    for (std::size_t z = range.first; z < range.second; ++z) {
        const std::optional<std::uint16_t> target = view.Find(z, indexOper);
        if (!target) {
            kept.push_back(z);
            continue;
        }
        Reach passed{reach.all, {}};
        for (const Note& note : reach.notes)
            if (view.Holds(z, note))
                passed.notes.insert(note);
        if (!passed.all && passed.notes.empty())
            continue;
        kept.push_back(z);
        if (onward) {
            Reach& next = (*onward)[*target];
            next.all = next.all || passed.all;
            next.notes.insert(passed.notes.begin(), passed.notes.end());
        }
    }
    return kept;
}

// Copies the zones with their generators and modulators, and rewrites the amount of each
// generator of `indexOper` (the instrument or the sample) through `numbers`. Returns the new
// first zone.
std::uint16_t CopyZones(const ZoneView& from, const std::vector<std::size_t>& zones, std::vector<Zone>& toZones,
                        std::vector<Generator>& toGenerators, std::vector<Modulator>& toModulators,
                        std::uint16_t indexOper, const Renumbering& numbers)
{
    const auto first = std::uint16_t(toZones.size());
    for (std::size_t z : zones) {
        toZones.push_back({std::uint16_t(toGenerators.size()), std::uint16_t(toModulators.size())});
        auto [firstGenerator, lastGenerator] = from.Generators(z);
        for (std::size_t g = firstGenerator; g < lastGenerator; ++g) {
            Generator generator = from.generators[g];
            if (generator.oper == indexOper) {
                generator.amount = numbers.at(generator.amount);
                toGenerators.push_back(generator);
                // The format ends a zone with it, and FluidSynth drops what a file puts after.
                break;
            }
            toGenerators.push_back(generator);
        }
        for (std::size_t m = from.zones[z].firstModulator; m < from.zones[z + 1].firstModulator; ++m)
            toModulators.push_back(from.modulators[m]);
    }
    return first;
}

void CloseLists(SoundFont& out, const SoundFont& font)
{
    // The terminal records: names and fields as the source had them, indices closing the lists.
    PresetHeader eop = font.presets.back();
    eop.firstZone = std::uint16_t(out.presetZones.size());
    out.presets.push_back(eop);
    out.presetZones.push_back({std::uint16_t(out.presetGenerators.size()), std::uint16_t(out.presetModulators.size())});
    out.presetGenerators.push_back(font.presetGenerators.back());
    out.presetModulators.push_back(font.presetModulators.back());
    InstrumentHeader eoi = font.instruments.back();
    eoi.firstZone = std::uint16_t(out.instrumentZones.size());
    out.instruments.push_back(eoi);
    out.instrumentZones.push_back(
        {std::uint16_t(out.instrumentGenerators.size()), std::uint16_t(out.instrumentModulators.size())});
    out.instrumentGenerators.push_back(font.instrumentGenerators.back());
    out.instrumentModulators.push_back(font.instrumentModulators.back());
    out.sampleHeaders.push_back(font.sampleHeaders.back());
}

// Packs the points of the kept samples, each with its guard, into `out` and moves their
// headers' offsets along. Samples whose points overlap (a stereo pair sharing data, a loop
// cut from a longer sample) stay overlapping: their spans are merged before copying.
void PackSampleData(SoundFont& out, const SoundFont& font, const std::set<std::size_t>& kept)
{
    struct Span {
        std::uint32_t from, to; // points, the guard included
        std::vector<std::size_t> samples;
    };
    std::vector<std::size_t> order(kept.begin(), kept.end());
    std::erase_if(order, [&](std::size_t s) { return font.sampleHeaders[s].type & SampleHeader::kRomFlag; });
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return font.sampleHeaders[a].start < font.sampleHeaders[b].start; });
    std::vector<Span> spans;
    for (std::size_t s : order) {
        const SampleHeader& h = font.sampleHeaders[s];
        const std::uint32_t to = h.end + kGuardPoints;
        if (!spans.empty() && h.start < spans.back().to) {
            spans.back().to = std::max(spans.back().to, to);
            spans.back().samples.push_back(s);
        } else {
            spans.push_back({h.start, to, {s}});
        }
    }

    const Renumbering numbers = Number(kept);
    for (const Span& span : spans) {
        const auto base = std::uint32_t(out.samples.size());
        // Points past the source's end read as the zeros the format asks for there.
        const std::uint32_t have = std::min<std::uint32_t>(span.to, std::uint32_t(font.samples.size()));
        out.samples.insert(out.samples.end(), font.samples.begin() + span.from, font.samples.begin() + have);
        out.samples.resize(base + (span.to - span.from), 0);
        if (!font.extra.empty()) {
            out.extra.insert(out.extra.end(), font.extra.begin() + span.from, font.extra.begin() + have);
            out.extra.resize(out.samples.size(), 0);
        }
        for (std::size_t s : span.samples) {
            SampleHeader& h = out.sampleHeaders[numbers.at(s)];
            const std::uint32_t shift = span.from - base; // data only ever moves towards the start
            h.start -= shift;
            h.end -= shift;
            h.loopStart -= shift;
            h.loopEnd -= shift;
        }
    }
}

} // namespace

std::set<PresetId> PresetsOf(const SoundFont& font)
{
    std::set<PresetId> presets;
    for (std::size_t p = 0; p + 1 < font.presets.size(); ++p)
        presets.insert({font.presets[p].bank, font.presets[p].program});
    return presets;
}

SoundFont Subset(const SoundFont& font, const NotesByPreset& keep, Zones zones)
{
    const ZoneView presetView{font.presetZones, font.presetGenerators, font.presetModulators};
    const ZoneView instrumentView{font.instrumentZones, font.instrumentGenerators, font.instrumentModulators};

    // Down the levels: the kept presets' zones, the instruments they reach with the notes
    // that reach each, those instruments' zones, and the samples those name.
    std::map<std::size_t, std::vector<std::size_t>> presetZones;
    std::map<std::size_t, Reach> instrumentReach;
    for (std::size_t p = 0; p + 1 < font.presets.size(); ++p) {
        auto notes = keep.find({font.presets[p].bank, font.presets[p].program});
        if (notes == keep.end())
            continue;
        const Reach reach{zones == Zones::All, notes->second};
        presetZones[p] =
            PlayedZones(presetView, ZoneRange(font.presets, p), Generator::kInstrument, reach, &instrumentReach);
    }
    std::set<std::size_t> instruments;
    std::map<std::size_t, std::vector<std::size_t>> instrumentZones;
    std::set<std::size_t> samples;
    for (const auto& [i, reach] : instrumentReach) {
        instruments.insert(i);
        instrumentZones[i] =
            PlayedZones(instrumentView, ZoneRange(font.instruments, i), Generator::kSampleId, reach, nullptr);
        for (std::size_t z : instrumentZones[i])
            if (auto sample = instrumentView.Find(z, Generator::kSampleId))
                samples.insert(*sample);
    }
    // The other half of each stereo sample comes along, so that no link points at nothing.
    for (std::vector<std::size_t> pending(samples.begin(), samples.end()); !pending.empty();) {
        const SampleHeader& h = font.sampleHeaders[pending.back()];
        pending.pop_back();
        if (h.type != SampleHeader::kMono && !(h.type & SampleHeader::kRomFlag) && samples.insert(h.link).second)
            pending.push_back(h.link);
    }

    SoundFont out;
    out.info = font.info;
    const Renumbering instrumentNumbers = Number(instruments);
    const Renumbering sampleNumbers = Number(samples);
    for (const auto& [p, kept] : presetZones) {
        PresetHeader header = font.presets[p];
        header.firstZone = CopyZones(presetView, kept, out.presetZones, out.presetGenerators, out.presetModulators,
                                     Generator::kInstrument, instrumentNumbers);
        out.presets.push_back(header);
    }
    for (const auto& [i, kept] : instrumentZones) {
        InstrumentHeader header = font.instruments[i];
        header.firstZone = CopyZones(instrumentView, kept, out.instrumentZones, out.instrumentGenerators,
                                     out.instrumentModulators, Generator::kSampleId, sampleNumbers);
        out.instruments.push_back(header);
    }
    for (std::size_t s : samples) {
        SampleHeader header = font.sampleHeaders[s];
        // A mono sample's link means nothing; it is cleared where it would point past the list.
        auto linked = sampleNumbers.find(header.link);
        header.link = linked != sampleNumbers.end() ? linked->second : 0;
        out.sampleHeaders.push_back(header);
    }
    CloseLists(out, font);
    PackSampleData(out, font, samples);
    return out;
}

} // namespace sf2subset
