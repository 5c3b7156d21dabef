// The browser build's synthesiser: none. The page's performance (performance_browser.cpp)
// plays through the page's own synthesiser instead and makes none of these; to anything else
// no file is a soundfont, as on a machine without one.
#include "platform/dmusic/synthesizer.h"

namespace platform::dmusic {

struct Synthesizer::Fluid {};

bool Synthesizer::IsSoundFont(const std::string&)
{
    return false;
}

std::unique_ptr<Synthesizer> Synthesizer::Make(const std::string&, int)
{
    return nullptr;
}

Synthesizer::Synthesizer(std::unique_ptr<Fluid> fluid, int sampleRate)
    : fluid_(std::move(fluid)), sampleRate_(sampleRate)
{
}

Synthesizer::~Synthesizer() = default;

// None is ever made, so nothing below is reached.
void Synthesizer::Reset(const MidiSong&) {}
void Synthesizer::Send(const MidiEvent&, const MidiSong&) {}
void Synthesizer::AllSoundsOff() {}
void Synthesizer::Write(float*, int) {}
std::set<PresetId> Synthesizer::PresetsSelectedBy(const MidiSong&) const
{
    return {};
}
bool Synthesizer::Pin(PresetId)
{
    return false;
}
void Synthesizer::Unpin(PresetId) {}
PresetId Synthesizer::ChannelPreset(int) const
{
    return {-1, -1};
}

} // namespace platform::dmusic
