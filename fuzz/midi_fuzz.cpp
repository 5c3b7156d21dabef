// libFuzzer target: outside bytes through the standard MIDI file reader, then through the loader
// into a segment, checking what the reader promises about its result, then the first second of
// the song played through the performance the game uses (when a soundfont is installed).
#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/dmusic_testing.h"
#include "platform/dmusic/midi_file.h"
#include "require.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace {

void CheckSong(const platform::dmusic::MidiSong& song)
{
    Require(song.lengthUs >= 0 && song.lengthUs <= platform::dmusic::kMaxSongLengthUs);
    std::int64_t previous = 0;
    for (const platform::dmusic::MidiEvent& e : song.events) {
        Require(e.timeUs >= previous && e.timeUs <= song.lengthUs);
        Require(e.status >= 0x80 && e.status <= 0xF0);
        Require(e.data1 < 0x80 && e.data2 < 0x80);
        if (e.status == 0xF0)
            Require(e.sysEx < song.sysEx.size());
        std::uint8_t kind = e.status & 0xF0;
        if (kind == 0xC0 || kind == 0xD0)
            Require(e.data2 == 0);
        previous = e.timeUs;
    }
}

IDirectMusicLoader* Loader()
{
    static IDirectMusicLoader* loader = [] {
        CoInitialize(nullptr);
        void* made = nullptr;
        CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader, &made);
        return static_cast<IDirectMusicLoader*>(made);
    }();
    return loader;
}

// A performance that renders when asked, started once; null without the soundfont.
IDirectMusicPerformance* Performance()
{
    namespace hooks = platform::dmusic_testing;
    static IDirectMusicPerformance* performance = []() -> IDirectMusicPerformance* {
        const char* font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
        if (!std::filesystem::is_regular_file(font))
            return nullptr;
        Loader(); // COM first
        hooks::SetSoundFont(font);
        hooks::SetCaptureOutput(true);
        void* made = nullptr;
        CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance, &made);
        auto* p = static_cast<IDirectMusicPerformance*>(made);
        if (!p || p->Init(nullptr, nullptr, nullptr) != S_OK || p->AddPort(nullptr) != S_OK ||
            hooks::WaitForStart(p, 60) != hooks::StartState::Ready)
            __builtin_trap();
        return p;
    }();
    return performance;
}

// The song's first second, a quarter of a second at a time as the audio device asks for it;
// whatever the file holds, the output is numbers within full scale.
void Play(IDirectMusicSegment* segment)
{
    IDirectMusicPerformance* performance = Performance();
    if (!performance)
        return;
    if (segment->SetParam(GUID_Download, 0xFFFFFFFF, 0, 0, performance) != S_OK)
        return;
    if (performance->PlaySegment(segment, 0, 0, nullptr) == S_OK) {
        for (int part = 0; part < 4; ++part) {
            for (float sample :
                 platform::dmusic_testing::RenderCaptured(performance, platform::dmusic_testing::SampleRate() / 4))
                Require(std::isfinite(sample) && std::fabs(sample) <= 1.0f);
        }
        performance->Stop(nullptr, nullptr, 0, 0);
    }
    segment->SetParam(GUID_Unload, 0xFFFFFFFF, 0, 0, performance);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto song = platform::dmusic::ReadStandardMidiFile(std::span(data, size));
    if (song)
        CheckSong(*song);

    DMUS_OBJECTDESC description{};
    description.dwSize = sizeof(description);
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
    description.guidClass = CLSID_DirectMusicSegment;
    description.pbMemData = data;
    description.llMemLength = std::int64_t(size);
    void* object = nullptr;
    HRESULT result = Loader()->GetObject(&description, IID_IDirectMusicSegment, &object);
    Require((result == S_OK) == song.has_value());
    Require((object != nullptr) == (result == S_OK));
    if (object) {
        Play(static_cast<IDirectMusicSegment*>(object));
        static_cast<IDirectMusicSegment*>(object)->Release();
    }
    return 0;
}
