// The notes of the title theme: a calm waltz in D dorian, 96 beats a minute, slowing into its last chord.
#include "score.h"

namespace tunegen {
namespace {

// The dorian colour comes from G major (the raised sixth, B) against D minor; C major is the soft
// seventh-degree chord that leads home without a leading tone.
constexpr Chord Dm{"Dm", D2, 3, {D4, F4, A4}};
constexpr Chord Cmaj{"C", C2, 4, {C4, E4, G4}};
constexpr Chord Gmaj{"G", G2, 4, {B3, D4, G4}};
constexpr Chord Am{"Am", A2, 3, {C4, E4, A4}};
constexpr Chord Fmaj{"F", F2, 4, {C4, F4, A4}};
constexpr Chord Em{"Em", E2, 3, {B3, E4, G4}};

constexpr std::uint16_t kTempo = 96;

// The theme's opening phrase ends open, on A; its answer closes on D.
const std::vector<ScoreNote> kThemeOpen = {
    {D5, q},  {E5, e}, {F5, e}, {A5, q}, // Dm: rising to the fifth
    {G5, dq}, {F5, e}, {E5, q},          // C
    {D5, q},  {E5, e}, {D5, e}, {B4, q}, // G: the dorian B
    {A4, dh},                            // Am: half close
};
const std::vector<ScoreNote> kThemeClosed = {
    {D5, q},  {E5, e}, {F5, e}, {A5, q}, // Dm
    {G5, q},  {A5, e}, {G5, e}, {E5, q}, // C
    {E5, e},  {D5, e}, {B4, q}, {C5, q}, // G: stepping up to the tonic
    {D5, dh},                            // Dm
};
// The middle section turns to the major chords and comes back through G.
const std::vector<ScoreNote> kBridge = {
    {A4, q},  {C5, q}, {F5, q},          // F
    {E5, dq}, {D5, e}, {C5, q},          // C
    {B4, q},  {G4, e}, {A4, e}, {B4, q}, // Em
    {D5, dq}, {C5, e}, {B4, e}, {C5, e}, // G
};

} // namespace

const std::vector<Section>& TitleScore()
{
    static const std::vector<Section> score = {
        {"Intro", kTempo, Lead::None, Accompaniment::Arpeggio, {Dm, Gmaj}, 2, {{kRest, 2 * kBarTicks}}},
        {"A", kTempo, Lead::Flute, Accompaniment::Arpeggio, {Dm, Cmaj, Gmaj, Am}, 4, kThemeOpen},
        {"A'", kTempo, Lead::Flute, Accompaniment::Arpeggio, {Dm, Cmaj, Gmaj, Dm}, 4, kThemeClosed},
        {"B", kTempo, Lead::Oboe, Accompaniment::Arpeggio, {Fmaj, Cmaj, Em, Gmaj}, 4, kBridge},
        {"A", kTempo, Lead::FluteWithCelesta, Accompaniment::Arpeggio, {Dm, Cmaj, Gmaj, Dm}, 4, kThemeClosed},
        {"Cadence", 88, Lead::Flute, Accompaniment::Arpeggio, {Gmaj}, 1, {{B4, q}, {D5, q}, {E5, q}}},
        {"Final chord",
         80,
         Lead::FluteWithCelesta,
         Accompaniment::FinalChord,
         {Dm},
         3,
         {{D5, 2 * kBarTicks}, {kRest, kBarTicks}}},
    };
    return score;
}

} // namespace tunegen
