// The MIDI music player over DirectMusic: Init's steps, loading a segment, play and stop.
#include "music/DirectMusic.h"

#include "platform/dmusic/com_runtime.h"

#include <algorithm>

namespace {

constexpr DWORD kAllGroups = 0xFFFFFFFF;
constexpr DWORD kPrecomposed = 0x1; // MB_PRECOMPOSED

template <typename Interface> HRESULT CreateInstance(REFCLSID classId, REFIID interfaceId, ComPtr<Interface>& into)
{
    void* made = nullptr;
    HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC, interfaceId, &made);
    into = ComPtr<Interface>::Adopt(static_cast<Interface*>(made));
    return result;
}

} // namespace

bool TDirectMusic::Init(HWND window)
{
    DirectMusic = nullptr;
    // Only a thread where COM starts now will do; S_FALSE (started before) answers false.
    if (CoInitialize(nullptr) != S_OK)
        return false;
    if (CreateInstance(CLSID_DirectMusicPerformance, IID_IDirectMusicPerformance, Performance) != S_OK)
        return false;
    if (Performance->Init(DirectMusic.ReleaseAndGetAddressOf(), nullptr, window) != S_OK)
        return false;
    if (Performance->AddPort(nullptr) != S_OK)
        return false;
    if (CreateInstance(CLSID_DirectMusicLoader, IID_IDirectMusicLoader, Loader) != S_OK || !Loader)
        return false;
    Ready = true;
    return true;
}

bool TDirectMusic::LoadMidi(const std::string& fileName)
{
    if (!Ready)
        return false;
    if (Segment)
        Stop();
    Segment = LoadSegment(Performance.Get(), Loader.Get(), fileName);
    return bool(Segment);
}

ComPtr<IDirectMusicSegment> TDirectMusic::LoadSegment(IDirectMusicPerformance* performance, IDirectMusicLoader* loader,
                                                      const std::string& fileName)
{
    std::size_t cut = fileName.find_last_of("\\:");
    std::string directory = cut == std::string::npos ? std::string() : fileName.substr(0, cut);
    std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    // Both parts are converted first, so an over-long name is refused before the loader
    // is touched.
    TWideName wideDirectory;
    TWideName wideName;
    if (!ToWide(directory, wideDirectory) || !ToWide(name, wideName))
        return nullptr;

    HRESULT searched = loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wideDirectory.data(), FALSE);
    if (searched != S_OK && searched != S_FALSE)
        return nullptr;

    DMUS_OBJECTDESC description{};
    description.dwSize = sizeof(description);
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
    description.guidClass = CLSID_DirectMusicSegment;
    std::copy(wideName.begin(), wideName.end(), description.wszFileName);
    void* object = nullptr;
    HRESULT got = loader->GetObject(&description, IID_IDirectMusicSegment, &object);
    auto segment = ComPtr<IDirectMusicSegment>::Adopt(static_cast<IDirectMusicSegment*>(object));
    if (got != S_OK || !segment)
        return nullptr;

    if (segment->SetParam(GUID_StandardMIDIFile, kAllGroups, 0, 0, performance) != S_OK)
        return nullptr;
    if (segment->SetParam(GUID_Download, kAllGroups, 0, 0, performance) != S_OK)
        return nullptr;
    return segment;
}

bool TDirectMusic::Play()
{
    if (!Ready || !Segment)
        return false;
    SegmentState = nullptr;
    return Performance->PlaySegment(Segment.Get(), 0, 0, SegmentState.ReleaseAndGetAddressOf()) == S_OK;
}

void TDirectMusic::Stop()
{
    if (!Ready || !Segment)
        return;
    if (Performance)
        Performance->Stop(nullptr, nullptr, 0, 0);
    Segment->SetParam(GUID_Unload, kAllGroups, 0, 0, Performance.Get());
    Segment = nullptr;
}

void TDirectMusic::Shutdown()
{
    if (Performance)
        Performance->Stop(nullptr, nullptr, 0, 0);
    if (Segment)
        Segment->SetParam(GUID_Unload, kAllGroups, 0, 0, Performance.Get());
    if (Performance)
        Performance->CloseDown();
    SegmentState = nullptr;
    Segment = nullptr;
    Loader = nullptr;
    Performance = nullptr;
    DirectMusic = nullptr;
    CoUninitialize();
}

bool TDirectMusic::ToWide(const std::string& text, TWideName& wide)
{
    wide.fill(0);
    // The length counts the terminator, so a text of 260 characters or more does not fit.
    return MultiByteToWideChar(CP_ACP, kPrecomposed, text.c_str(), -1, wide.data(), kMaxWideName) > 0;
}
