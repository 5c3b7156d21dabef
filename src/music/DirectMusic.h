// The MIDI music player: one standard MIDI file loaded and played through DirectMusic, every
// failure answered as false and nothing shown.
#pragma once

#include "platform/dmusic/dmusic.h"
#include "platform/win/forms.h"

#include <array>
#include <string>

class TDirectMusic : public TObject {
  public:
    // Wide names hold this many characters, the terminator included.
    static constexpr int kMaxWideName = 260;
    using TWideName = std::array<WCHAR, kMaxWideName>;

    TDirectMusic() = default; // Create: not ready, no references
    TDirectMusic(const TDirectMusic&) = delete;
    TDirectMusic& operator=(const TDirectMusic&) = delete;

    // Starts COM, the performance (its own sound output, the default port) and the loader.
    bool Init(HWND window);
    // Stops and unloads the tune held, then loads `fileName`; false leaves no tune held.
    bool LoadMidi(const std::string& fileName);
    // The same for the tune built into the program under `name` (an RT_RCDATA resource), for
    // a program that has no file of it beside it.
    bool LoadMidiResource(const std::string& name);
    // The tune from the beginning, once, as the primary segment.
    bool Play();
    void Stop();
    // Stops the music, closes the performance, lets every reference go and ends COM.
    void Shutdown();

    // Searches the directory part of `fileName` for its file-name part ("\" and ":" end
    // the directory). Empty when either part is too long for a wide name or any step fails.
    static ComPtr<IDirectMusicSegment> LoadSegment(IDirectMusicPerformance* performance, IDirectMusicLoader* loader,
                                                   const std::string& fileName);
    // ANSI text to wide text with its terminator; false when it does not fit.
    static bool ToWide(const std::string& text, TWideName& wide);

    bool Ready = false;
    ComPtr<IDirectMusic> DirectMusic;
    ComPtr<IDirectMusicPerformance> Performance;
    ComPtr<IDirectMusicLoader> Loader;
    ComPtr<IDirectMusicSegment> Segment;
    ComPtr<IDirectMusicSegmentState> SegmentState;
};
