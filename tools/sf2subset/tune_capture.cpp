// Captures the first seconds of a tune as the game plays it, through the platform's
// DirectMusic stand-in on a soundfont of choice, into raw 32-bit float stereo.
#include "files/whole_file.h"
#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/dmusic_testing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

namespace hooks = platform::dmusic_testing;

// With every bit set, the mask addresses all track groups, so the SetParam calls need not know
// which groups the segment's tracks belong to.
constexpr DWORD kAllGroups = 0xFFFFFFFF;
constexpr double kStartSeconds = 60;

// CoCreateInstance returns a pointer that already carries a reference, which Adopt takes over. The
// cast from void* is unchecked, so `interfaceId` must be the ID of `Interface`. Failure gives a
// null pointer, which Capture tests.
template <typename Interface> ComPtr<Interface> Create(REFCLSID classId, REFIID interfaceId)
{
    void* made = nullptr;
    if (CoCreateInstance(classId, nullptr, CLSCTX_INPROC, interfaceId, &made) != S_OK)
        return nullptr;
    return ComPtr<Interface>::Adopt(static_cast<Interface*>(made));
}

// The tune played from its start on a performance that renders only when asked; empty when
// any step fails.
std::vector<float> Capture(const std::vector<std::uint8_t>& tune, int frames)
{
    auto performance = Create<IDirectMusicPerformance>(CLSID_DirectMusicPerformance, IID_IDirectMusicPerformance);
    auto loader = Create<IDirectMusicLoader>(CLSID_DirectMusicLoader, IID_IDirectMusicLoader);
    if (!performance || !loader || performance->Init(nullptr, nullptr, nullptr) != S_OK ||
        performance->AddPort(nullptr) != S_OK)
        return {};
    DMUS_OBJECTDESC description{};
    description.dwSize = sizeof(description);
    // The flags tell the loader which fields are filled in: the class and the memory block. The
    // block is the caller's `tune`, not a copy made here.
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
    description.guidClass = CLSID_DirectMusicSegment;
    description.pbMemData = tune.data();
    description.llMemLength = std::int64_t(tune.size());
    void* object = nullptr;
    if (loader->GetObject(&description, IID_IDirectMusicSegment, &object) != S_OK)
        return {};
    auto segment = ComPtr<IDirectMusicSegment>::Adopt(static_cast<IDirectMusicSegment*>(object));
    std::vector<float> samples;
    // The order matters: the segment is marked as a standard MIDI file before its instruments are
    // downloaded, and they must be there before it plays. The first step to fail skips the rest
    // and leaves `samples` empty.
    if (segment->SetParam(GUID_StandardMIDIFile, kAllGroups, 0, 0, performance.Get()) == S_OK &&
        segment->SetParam(GUID_Download, kAllGroups, 0, 0, performance.Get()) == S_OK &&
        hooks::WaitForStart(performance.Get(), kStartSeconds) == hooks::StartState::Ready &&
        performance->PlaySegment(segment.Get(), 0, 0, nullptr) == S_OK)
        samples = hooks::RenderCaptured(performance.Get(), frames);
    // Reached after a failed step too. Playback stops first, and the unload needs the performance
    // still open, so CloseDown comes last.
    performance->Stop(nullptr, nullptr, 0, 0);
    segment->SetParam(GUID_Unload, kAllGroups, 0, 0, performance.Get());
    performance->CloseDown();
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: tunecapture FONT.sf2 TUNE.mid SECONDS OUT.f32\n"
                     "Writes the tune's first SECONDS, as the game plays it at %d Hz, as interleaved\n"
                     "stereo 32-bit little-endian floats.\n",
                     hooks::SampleRate());
        return 2;
    }
    try {
        const std::vector<std::uint8_t> tune = orvo_files::ReadFile(argv[2]);
        // The fraction of a frame is cut off: at 44100 Hz, 2.5 seconds would make 110250 frames.
        const int frames = int(std::atof(argv[3]) * hooks::SampleRate());
        hooks::SetSoundFont(argv[1]);
        hooks::SetCaptureOutput(true);
        if (CoInitialize(nullptr) != S_OK)
            return 1;
        // Capture's interface pointers are locals, released by the time it returns and so ahead of
        // CoUninitialize.
        const std::vector<float> samples = Capture(tune, frames);
        CoUninitialize();
        // Stereo takes two floats a frame, so 110250 frames need 220500. A failed capture comes
        // back empty and stops here, before the output is written.
        if (samples.size() != std::size_t(frames) * 2) {
            std::fprintf(stderr, "tunecapture: %s or %s cannot be played\n", argv[1], argv[2]);
            return 1;
        }
        std::vector<std::uint8_t> bytes(samples.size() * sizeof(float));
        std::memcpy(bytes.data(), samples.data(), bytes.size()); // the machine is little-endian
        orvo_files::WriteFileAtomically(argv[4], bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tunecapture: %s\n", e.what());
        return 1;
    }
    return 0;
}
