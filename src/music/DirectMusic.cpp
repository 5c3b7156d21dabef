// The MIDI music player over DirectMusic: Init's steps, loading a segment, play and stop.
#include "music/DirectMusic.h"

#include "platform/diagnostics.h"
#include "platform/dmusic/com_runtime.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <cstdio>

namespace {

// Plays one MIDI tune at a time through DirectMusic. Init starts COM, builds the performance and
// the loader and sets Ready last; until then loading and playing answer false. A tune from a file
// or from the program's resources goes through ReadySegment, which downloads its instruments
// before the segment is kept. Play starts the kept segment, and Stop unloads and drops it, so
// another Play needs another load. Shutdown takes everything down and ends COM.
constexpr DWORD kAllGroups = 0xFFFFFFFF;
constexpr DWORD kPrecomposed = 0x1; // MB_PRECOMPOSED

// The one line a tune that cannot be played gets; the game goes on without it.
void ReportTune(const std::string& fileName, const std::string& what)
{
    platform::ReportProblem(fileName + ": " + what + "; the game plays on without music");
}

std::string Result(HRESULT result)
{
    // Ten characters and the terminator fit easily. The cast lets a negative failure code print as
    // its usual hexadecimal form, such as 0x80004005.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(result));
    return text;
}

template <typename Interface> HRESULT CreateInstance(REFCLSID classId, REFIID interfaceId, ComPtr<Interface>& into)
{
    // Starting from null means a failed creation leaves null in `into`, not an older object.
    void* made = nullptr;
    HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC, interfaceId, &made);
    into = ComPtr<Interface>::Adopt(static_cast<Interface*>(made));
    return result;
}

// The segment the loader makes of `description`, readied to play: a standard MIDI file with
// its instruments downloaded. Null, after the line about `fileName`, when any step fails.
ComPtr<IDirectMusicSegment> ReadySegment(IDirectMusicPerformance* performance, IDirectMusicLoader* loader,
                                         DMUS_OBJECTDESC& description, const std::string& fileName)
{
    void* object = nullptr;
    HRESULT got = loader->GetObject(&description, IID_IDirectMusicSegment, &object);
    // The pointer is adopted before the result is looked at, so an object that came with an
    // unwanted result is still released on return. Success codes other than S_OK are refused as
    // well.
    auto segment = ComPtr<IDirectMusicSegment>::Adopt(static_cast<IDirectMusicSegment*>(object));
    if (got != S_OK || !segment) {
        if (got == DMUS_E_LOADER_FAILEDOPEN)
            ReportTune(fileName, "cannot be read (missing, or not a readable file)");
        else if (got == DMUS_E_UNSUPPORTED_STREAM)
            ReportTune(fileName, "not a standard MIDI file");
        else
            ReportTune(fileName, "cannot be loaded (" + Result(got) + ")");
        return nullptr;
    }

    // The segment must be marked as a standard MIDI file before the download, because the mark
    // affects which instruments are fetched. If marking fails, the download is not tried.
    if (segment->SetParam(GUID_StandardMIDIFile, kAllGroups, 0, 0, performance) != S_OK ||
        segment->SetParam(GUID_Download, kAllGroups, 0, 0, performance) != S_OK) {
        ReportTune(fileName, "its instruments could not be downloaded");
        return nullptr;
    }
    return segment;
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
    // DirectMusic goes in as null, which asks the performance to create that object itself and
    // hand it back here. The null second argument leaves DirectSound to it too, with `window` as
    // the window that DirectSound needs.
    if (Performance->Init(DirectMusic.ReleaseAndGetAddressOf(), nullptr, window) != S_OK)
        return false;
    // A null port means the default synthesiser. The performance must be initialised first, and
    // without a port there is nothing to download instruments to or play through.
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
    // The old tune's instruments are unloaded through its segment, so this must come before
    // Segment is overwritten. A failed load therefore leaves no tune at all, not the previous one.
    if (Segment)
        Stop();
    Segment = LoadSegment(Performance.Get(), Loader.Get(), fileName);
    return bool(Segment);
}

bool TDirectMusic::LoadMidiResource(const std::string& name)
{
    if (!Ready)
        return false;
    if (Segment)
        Stop();
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name.c_str(), RT_RCDATA);
    // Resource data stays mapped as long as the module is loaded, so the loader can be given this
    // pointer without a copy and nothing has to be freed.
    const void* bytes = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    if (!bytes) {
        ReportTune(name, "not found beside the program, and none is built into it");
        return false;
    }
    DMUS_OBJECTDESC description{};
    description.dwSize = sizeof(description);
    // The loader reads only the fields named here: the class, and the memory block in place of a
    // file name.
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
    description.guidClass = CLSID_DirectMusicSegment;
    description.pbMemData = static_cast<const BYTE*>(bytes);
    description.llMemLength = SizeofResource(module, resource);
    Segment = ReadySegment(Performance.Get(), Loader.Get(), description, name + " (built in)");
    return bool(Segment);
}

ComPtr<IDirectMusicSegment> TDirectMusic::LoadSegment(IDirectMusicPerformance* performance, IDirectMusicLoader* loader,
                                                      const std::string& fileName)
{
    // The separator goes to neither part: "music\tune.mid" becomes "music" and "tune.mid". A name
    // without one leaves the directory empty.
    std::size_t cut = fileName.find_last_of("\\:");
    std::string directory = cut == std::string::npos ? std::string() : fileName.substr(0, cut);
    std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    // Both parts are converted first, so an over-long name is refused before the loader
    // is touched.
    TWideName wideDirectory;
    TWideName wideName;
    if (!ToWide(directory, wideDirectory) || !ToWide(name, wideName)) {
        ReportTune(fileName, "the name is too long");
        return nullptr;
    }

    HRESULT searched = loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wideDirectory.data(), FALSE);
    // S_FALSE means that this folder was already the search directory, as with a second tune from
    // the same place, so it is no failure.
    if (searched != S_OK && searched != S_FALSE) {
        ReportTune(fileName, searched == DMUS_E_LOADER_BADPATH
                                 ? "its folder " + directory + " does not exist"
                                 : "its folder cannot be searched (" + Result(searched) + ")");
        return nullptr;
    }

    DMUS_OBJECTDESC description{};
    description.dwSize = sizeof(description);
    // The name is given without a full path, so the loader looks for it in the search directory
    // set above; that call has to come first.
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
    description.guidClass = CLSID_DirectMusicSegment;
    std::copy(wideName.begin(), wideName.end(), description.wszFileName);
    return ReadySegment(performance, loader, description, fileName);
}

bool TDirectMusic::Play()
{
    if (!Ready || !Segment)
        return false;
    // The state of the previous playing is let go before a new one is received. Segment itself is
    // kept, so a loaded tune can be played repeatedly until Stop.
    SegmentState = nullptr;
    return Performance->PlaySegment(Segment.Get(), 0, 0, SegmentState.ReleaseAndGetAddressOf()) == S_OK;
}

void TDirectMusic::Stop()
{
    if (!Ready || !Segment)
        return;
    // Null for both segment and state stops everything the performance is playing. It comes before
    // the unload so that instruments are not taken from notes still sounding.
    if (Performance)
        Performance->Stop(nullptr, nullptr, 0, 0);
    Segment->SetParam(GUID_Unload, kAllGroups, 0, 0, Performance.Get());
    Segment = nullptr;
}

void TDirectMusic::Shutdown()
{
    // Ready is not asked, only each pointer, so what an Init that failed halfway had built is
    // taken down too.
    if (Performance)
        Performance->Stop(nullptr, nullptr, 0, 0);
    if (Segment)
        Segment->SetParam(GUID_Unload, kAllGroups, 0, 0, Performance.Get());
    // The performance must be closed before its last reference goes, and after the unload, which
    // still needs it.
    if (Performance)
        Performance->CloseDown();
    SegmentState = nullptr;
    Segment = nullptr;
    Loader = nullptr;
    Performance = nullptr;
    DirectMusic = nullptr;
    // COM ends last: releasing an interface after this could call into a library already unloaded.
    CoUninitialize();
}

bool TDirectMusic::ToWide(const std::string& text, TWideName& wide)
{
    // An empty text still converts to its terminator and counts as 1, so a file name without a
    // folder is not refused as too long.
    wide.fill(0);
    // The length counts the terminator, so a text of 260 characters or more does not fit.
    return MultiByteToWideChar(CP_ACP, kPrecomposed, text.c_str(), -1, wide.data(), kMaxWideName) > 0;
}
