// DirectMusic over a General MIDI synthesiser: identifiers, results, the object description
// and the performance, loader and segment interfaces the engine plays its tunes with.
#pragma once

#include "platform/com.h"
#include "platform/types.h"
#include "platform/win/system.h"

#include <cstdint>

// ---- identifiers --------------------------------------------------------------------------
extern const CLSID CLSID_DirectMusicPerformance;
extern const CLSID CLSID_DirectMusicLoader;
extern const CLSID CLSID_DirectMusicSegment;
extern const IID IID_IDirectMusic;
extern const IID IID_IDirectMusicPerformance;
extern const IID IID_IDirectMusicLoader;
extern const IID IID_IDirectMusicSegment;
extern const IID IID_IDirectMusicSegmentState;
extern const GUID GUID_DirectMusicAllTypes;
extern const GUID GUID_StandardMIDIFile;
extern const GUID GUID_Download;
extern const GUID GUID_Unload;

// ---- results ------------------------------------------------------------------------------
constexpr HRESULT MakeDMResult(DWORD code)
{
    return HRESULT(0x88780000u + code);
}

constexpr HRESULT DMUS_E_DRIVER_FAILED = MakeDMResult(0x0101); // no audio output
constexpr HRESULT DMUS_E_NO_SOUNDFONT = MakeDMResult(0x0102);  // no General MIDI instrument set
constexpr HRESULT DMUS_E_NOT_INIT = MakeDMResult(0x0132);
constexpr HRESULT DMUS_E_ALREADY_INITED = MakeDMResult(0x0133);
constexpr HRESULT DMUS_E_NO_PORT = MakeDMResult(0x0134);        // nothing to play through yet
constexpr HRESULT DMUS_E_NOT_DOWNLOADED = MakeDMResult(0x0135); // instruments not on this synth
constexpr HRESULT DMUS_E_SET_UNSUPPORTED = MakeDMResult(0x0214);
constexpr HRESULT DMUS_E_UNSUPPORTED_STREAM = MakeDMResult(0x0D00); // not a standard MIDI file
constexpr HRESULT DMUS_E_LOADER_NOCLASSID = MakeDMResult(0x0D03);
constexpr HRESULT DMUS_E_LOADER_BADPATH = MakeDMResult(0x0D04);
constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = MakeDMResult(0x0D05);
constexpr HRESULT DMUS_E_LOADER_FORMATNOTSUPPORTED = MakeDMResult(0x0D06);
constexpr HRESULT DMUS_E_LOADER_NOFILENAME = MakeDMResult(0x0D08);

// ---- the object description -----------------------------------------------------------------
constexpr DWORD DMUS_OBJ_OBJECT = 0x1;
constexpr DWORD DMUS_OBJ_CLASS = 0x2;
constexpr DWORD DMUS_OBJ_NAME = 0x4;
constexpr DWORD DMUS_OBJ_CATEGORY = 0x8;
constexpr DWORD DMUS_OBJ_FILENAME = 0x10;
constexpr DWORD DMUS_OBJ_FULLPATH = 0x20;
constexpr DWORD DMUS_OBJ_MEMORY = 0x400;

constexpr int DMUS_MAX_NAME = 64;
constexpr int DMUS_MAX_CATEGORY = 64;
constexpr int DMUS_MAX_FILENAME = 260;

struct DMUS_VERSION {
    DWORD dwVersionMS = 0;
    DWORD dwVersionLS = 0;
};

// What the loader is asked for: a class plus a file name (looked up in the search directory,
// or taken whole with DMUS_OBJ_FULLPATH) or a block of memory (DMUS_OBJ_MEMORY).
struct DMUS_OBJECTDESC {
    DWORD dwSize = 0;
    DWORD dwValidData = 0;
    GUID guidObject;
    GUID guidClass;
    std::uint64_t ftDate = 0; // a file time, unused here
    DMUS_VERSION vVersion;
    WCHAR wszName[DMUS_MAX_NAME] = {};
    WCHAR wszCategory[DMUS_MAX_CATEGORY] = {};
    WCHAR wszFileName[DMUS_MAX_FILENAME] = {};
    std::int64_t llMemLength = 0;
    const BYTE* pbMemData = nullptr;
};
static_assert(sizeof(DMUS_OBJECTDESC) == 848, "the loader checks dwSize against this layout");

// ---- interfaces -----------------------------------------------------------------------------
using MUSIC_TIME = LONG;
using REFERENCE_TIME = std::int64_t;

// Never made here: the performance brings its own sound output and plays through its default
// port, so callers pass none of these.
struct IDirectSound;
struct IDirectMusicPort;

struct IDirectMusic : IUnknown {};

// A play of a segment, handed back by PlaySegment.
struct IDirectMusicSegmentState : IUnknown {};

struct IDirectMusicSegment : IUnknown {
    // GUID_StandardMIDIFile, GUID_Download and GUID_Unload, each with the performance as param.
    virtual HRESULT SetParam(REFGUID type, DWORD groupBits, DWORD index, MUSIC_TIME time, void* param) = 0;
};

struct IDirectMusicPerformance : IUnknown {
    // Makes the synthesiser and the sound output. With an empty *directMusic the performance
    // makes its DirectMusic object and hands out a reference to it.
    virtual HRESULT Init(IDirectMusic** directMusic, IDirectSound* directSound, HWND window) = 0;
    // Only the default port (none) exists; it connects the synthesiser to the output.
    virtual HRESULT AddPort(IDirectMusicPort* port) = 0;
    // Flags 0 and start time 0: the segment becomes the primary segment at once, replacing
    // whatever played before, and plays to its end once.
    virtual HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                                IDirectMusicSegmentState** segmentState) = 0;
    // No segment and no state: all music stops at once. Delay and flags must be 0.
    virtual HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME delay,
                         DWORD flags) = 0;
    virtual HRESULT CloseDown() = 0;
};

struct IDirectMusicLoader : IUnknown {
    virtual HRESULT GetObject(DMUS_OBJECTDESC* description, REFIID riid, void** object) = 0;
    // S_FALSE when the directory was already the search directory; an empty path means the
    // current directory.
    virtual HRESULT SetSearchDirectory(REFGUID objectClass, const WCHAR* path, BOOL clear) = 0;
};
