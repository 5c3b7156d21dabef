// Arranges the score: melody voices, harp arpeggios, a held string pad and a pizzicato bass line.
#include "title_tune.h"

#include "score.h"

#include <array>
#include <optional>

namespace tunegen {
namespace {

// Turns the score into the bytes of a MIDI file. Sections are played in order, and a running tick
// position, moved on by a whole section at a time, tells the melody, harp, pad and bass where to
// write. Tempo changes go to a separate conductor track. Pad notes are written only once they end,
// so finishing has to release the last ones before it adds the string swell and fade, evens out
// the track ends and serializes the tracks.
constexpr std::uint8_t kVolume = 7;
constexpr std::uint8_t kPan = 10;
// Expression scales the channel volume, so the strings can swell and fade without touching their
// mixer setting.
constexpr std::uint8_t kExpression = 11;
constexpr std::uint8_t kReverb = 91;

constexpr std::uint32_t kMicrosPerMinute = 60'000'000;

// Harp eighths over a chord, in semitones above the root an octave up: up through the chord and back.
// -1 stands for the third above the octave, which depends on the chord.
constexpr std::array<int, 6> kArpeggio = {0, 7, 12, -1, 19, 12};
// The last chord is rolled from the bottom up, one string after another.
constexpr std::array<int, 6> kRoll = {0, 7, 12, -1, 19, 24};
constexpr std::uint32_t kRollStep = 60;

constexpr std::uint8_t kHarpVelocity = 50;
constexpr std::uint8_t kHarpDownbeatVelocity = 60;
constexpr std::uint8_t kStringsVelocity = 52;
constexpr std::uint8_t kBassVelocity = 72;
constexpr std::uint8_t kCelestaVelocity = 50;
constexpr std::uint8_t kDownbeatAccent = 8;

// Any negative offset selects the third an octave up: 12 + 3 = 15 semitones for a minor chord, 12
// + 4 = 16 for a major one.
std::uint8_t Offset(std::uint8_t key, int offset, std::uint8_t third)
{
    return std::uint8_t(key + (offset < 0 ? 12 + third : offset));
}

MidiTrack InstrumentTrack(const Instrument& instrument)
{
    MidiTrack track;
    track.TrackName(0, instrument.name);
    track.ProgramChange(0, instrument.channel, instrument.program);
    track.ControlChange(0, instrument.channel, kVolume, instrument.volume);
    track.ControlChange(0, instrument.channel, kPan, instrument.pan);
    track.ControlChange(0, instrument.channel, kReverb, instrument.reverb);
    return track;
}

// An expression swell or fade in even steps.
void Ramp(MidiTrack& track, const Instrument& instrument, std::uint32_t start, std::uint32_t length, int from, int to)
{
    // Both ends are included, so 13 values are sent. Multiplying before dividing keeps the
    // rounding from adding up and makes the last value exactly the target: 40 to 100 climbs by 5 a
    // step, while 100 to 24 starts 100, 94, 88 and still lands on 24.
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i)
        track.ControlChange(start + length * i / kSteps, instrument.channel, kExpression,
                            std::uint8_t(from + (to - from) * i / kSteps));
}

// Keeps a string voice sounding while successive chords share its note, so the pad is tied, not restruck.
class PadVoices {
  public:
    explicit PadVoices(MidiTrack& track) : track_(track) {}

    void Hold(std::uint32_t tick, const std::array<std::uint8_t, 3>& keys)
    {
        for (std::size_t v = 0; v < keys.size(); ++v) {
            // Voices are compared by position, so a note that moves to another voice of the chord
            // is struck again.
            if (voices_[v] && voices_[v]->key == keys[v])
                continue;
            Release(v, tick);
            voices_[v] = Sounding{keys[v], tick};
        }
    }

    void ReleaseAll(std::uint32_t tick)
    {
        for (std::size_t v = 0; v < voices_.size(); ++v)
            Release(v, tick);
    }

  private:
    struct Sounding {
        std::uint8_t key;
        std::uint32_t start;
    };

    // A note needs its length when it is written, so it reaches the track only here. A voice that
    // is never released would be missing from the file.
    void Release(std::size_t v, std::uint32_t tick)
    {
        if (voices_[v])
            track_.Note(voices_[v]->start, tick - voices_[v]->start, kStrings.channel, voices_[v]->key,
                        kStringsVelocity);
        voices_[v].reset();
    }

    // Refers to the strings track inside the same Arranger, so a copied Arranger would still write
    // its pad into the first one's track.
    MidiTrack& track_;
    std::array<std::optional<Sounding>, 3> voices_;
};

class Arranger {
  public:
    Arranger()
        : flute_(InstrumentTrack(kFlute)), oboe_(InstrumentTrack(kOboe)), celesta_(InstrumentTrack(kCelesta)),
          harp_(InstrumentTrack(kHarp)), strings_(InstrumentTrack(kStrings)), bass_(InstrumentTrack(kBass)),
          pad_(strings_)
    {
        conductor_.TrackName(0, "Title");
        // MIDI gives the beat unit as a power of two, so 2 means quarter notes and the meter is
        // 3/4.
        conductor_.TimeSignature(0, kBeatsPerBar, 2);
    }

    void Play(const Section& section)
    {
        // The stored tempo starts at 0, so the first section sets one; later sections add an event
        // only when the tempo changes. 100 beats per minute becomes 600,000 microseconds per
        // quarter.
        if (section.beatsPerMinute != tempo_) {
            tempo_ = section.beatsPerMinute;
            conductor_.Tempo(now_, kMicrosPerMinute / tempo_);
        }
        PlayMelody(section);
        if (section.accompaniment == Accompaniment::Arpeggio)
            PlayArpeggios(section);
        else
            PlayFinalChord(section);
        // Moves on by bars, not by melody length, and only after the parts are written, since they
        // place their notes from this position.
        now_ += section.bars * kBarTicks;
    }

    // Call once, after the last section. The final length must not exceed the ticks played, or the
    // start of the fade would wrap around.
    Bytes Finish(std::uint32_t introTicks, std::uint32_t finalTicks)
    {
        pad_.ReleaseAll(now_);
        // The strings swell in under the harp and fade over the last chord.
        Ramp(strings_, kStrings, 0, introTicks, 40, 100);
        Ramp(strings_, kStrings, now_ - finalTicks, finalTicks, 100, 24);
        const std::uint32_t end = now_ + kRingOutTicks;
        // The vector holds copies, so the common end is set on these and not on the members.
        std::vector<MidiTrack> tracks = {conductor_, flute_, oboe_, celesta_, harp_, strings_, bass_};
        for (MidiTrack& track : tracks)
            track.EndAt(end);
        return WriteMidiFile(std::uint16_t(kTicksPerQuarter), tracks);
    }

  private:
    void PlayMelody(const Section& section)
    {
        std::uint32_t at = now_;
        for (const ScoreNote& note : section.melody) {
            if (note.key != kRest) {
                // Only a note that starts on the bar line is accented; one held over it is not.
                const bool downbeat = (at - now_) % kBarTicks == 0;
                const std::uint8_t accent = downbeat ? kDownbeatAccent : 0;
                switch (section.lead) {
                case Lead::None:
                    break;
                case Lead::Flute:
                    flute_.Note(at, note.length, kFlute.channel, note.key, std::uint8_t(80 + accent));
                    break;
                case Lead::Oboe:
                    oboe_.Note(at, note.length, kOboe.channel, note.key, std::uint8_t(76 + accent));
                    break;
                case Lead::FluteWithCelesta:
                    flute_.Note(at, note.length, kFlute.channel, note.key, std::uint8_t(80 + accent));
                    celesta_.Note(at, note.length, kCelesta.channel, std::uint8_t(note.key + 12),
                                  std::uint8_t(kCelestaVelocity + accent));
                    break;
                }
            }
            // Rests, and melodies without a lead, still take up their time.
            at += note.length;
        }
    }

    void PlayArpeggios(const Section& section)
    {
        for (std::uint32_t bar = 0; bar < section.bars; ++bar) {
            // Needs a chord for every bar, unlike the final chord, which reads just the first.
            const Chord& chord = section.chords[bar];
            const std::uint32_t barStart = now_ + bar * kBarTicks;
            const std::uint8_t harpRoot = std::uint8_t(chord.root + 12);
            // Each harp string rings until the bar ends or the pattern plucks it again.
            for (std::size_t i = 0; i < kArpeggio.size(); ++i) {
                std::uint32_t ringUntil = kBarTicks;
                // Offset 12 is plucked at steps 2 and 5, so the first one stops at 5 * e after
                // sounding for 3 * e. The other offsets occur once and ring to the bar line.
                for (std::size_t j = i + 1; j < kArpeggio.size(); ++j) {
                    if (kArpeggio[j] == kArpeggio[i]) {
                        ringUntil = std::uint32_t(j) * e;
                        break;
                    }
                }
                const std::uint32_t start = std::uint32_t(i) * e;
                harp_.Note(barStart + start, ringUntil - start, kHarp.channel,
                           Offset(harpRoot, kArpeggio[i], chord.third), i == 0 ? kHarpDownbeatVelocity : kHarpVelocity);
            }
            pad_.Hold(barStart, chord.pad);
            bass_.Note(barStart, q, kBass.channel, chord.root, std::uint8_t(kBassVelocity + kDownbeatAccent));
            bass_.Note(barStart + 2 * q, q, kBass.channel, std::uint8_t(chord.root + 7), kBassVelocity);
        }
    }

    void PlayFinalChord(const Section& section)
    {
        const Chord& chord = section.chords.front();
        const std::uint32_t length = section.bars * kBarTicks;
        const std::uint8_t harpRoot = std::uint8_t(chord.root + 12);
        for (std::size_t i = 0; i < kRoll.size(); ++i) {
            const std::uint32_t start = std::uint32_t(i) * kRollStep;
            // The strings start 60 ticks apart, the last at 300, and end together. The section
            // must be longer than that, or the unsigned length would wrap.
            harp_.Note(now_ + start, length - start, kHarp.channel, Offset(harpRoot, kRoll[i], chord.third),
                       kHarpDownbeatVelocity);
        }
        pad_.Hold(now_, chord.pad);
        bass_.Note(now_, length, kBass.channel, chord.root, std::uint8_t(kBassVelocity + kDownbeatAccent));
    }

    MidiTrack conductor_;
    MidiTrack flute_, oboe_, celesta_, harp_, strings_, bass_;
    PadVoices pad_;
    std::uint16_t tempo_ = 0;
    std::uint32_t now_ = 0;
};

} // namespace

Bytes BuildTitleTune()
{
    // The score must not be empty: its first section sets the length of the swell, its last that
    // of the fade.
    const std::vector<Section>& score = TitleScore();
    Arranger arranger;
    for (const Section& section : score)
        arranger.Play(section);
    return arranger.Finish(score.front().bars * kBarTicks, score.back().bars * kBarTicks);
}

} // namespace tunegen
