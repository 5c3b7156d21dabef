// libFuzzer target: outside bytes through the standard MIDI file reader, then through the loader
// into a segment, checking what the reader promises about its result.
#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/midi_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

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
    if (object)
        static_cast<IDirectMusicSegment*>(object)->Release();
    return 0;
}
