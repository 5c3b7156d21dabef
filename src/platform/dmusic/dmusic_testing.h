// Test hooks of DirectMusic: which soundfont loads, samples captured instead of played, and a
// look at what a performance did.
#pragma once

#include "platform/dmusic/dmusic.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::dmusic_testing {

// Performances initialised from now on load this soundfont; "" stands for a machine without
// one, and Init fails.
void SetSoundFont(const std::string& path);
// Performances initialised from now on open no sound device: they render only when
// RenderCaptured asks, so a test decides how much of the tune has played.
void SetCaptureOutput(bool capture);
// Init finds no audio device from now on.
void SetAudioOutputUnavailable(bool unavailable);

// Where a performance's start can be held.
enum class StartStep {
    BeforeSoundFont, // nothing made yet
    BeforeReady,     // synthesiser and output made, the downloaded tunes' presets not yet read
};
// Performances initialised from now on hold their start at `step` until ReleaseStart (or
// their CloseDown, which then does not wait for the rest of the start).
void HoldStart(StartStep step);
// Lets the held starts go on; performances initialised from now on start freely.
void ReleaseStart();
// Whether a held start has come to its step, waiting up to `seconds`.
bool WaitUntilStartHeld(double seconds);

enum class StartState { NotStarted, Starting, Ready, Failed, ClosedDown };
// Waits up to `seconds` for the start of `performance` to end, and answers how it stands.
StartState WaitForStart(IDirectMusicPerformance* performance, double seconds);
// The normal lookup, SDL audio, a device.
void ResetTestHooks();
// The soundfont a performance initialised now would load; empty when there is none.
std::string FoundSoundFont();

// Frames per second of every performance's output.
int SampleRate();

// The next `frames` of a capturing performance as interleaved stereo; empty for others.
std::vector<float> RenderCaptured(IDirectMusicPerformance* performance, int frames);

struct PerformanceStatus {
    StartState start = StartState::NotStarted;
    bool initialised = false;
    bool portAdded = false;
    bool playing = false;       // a tune runs and has not reached its end
    std::int64_t tuneFrame = 0; // how far it is
    std::uint64_t renderedFrames = 0;
    float peak = 0; // the loudest sample since the last PlaySegment
    int plays = 0;  // successful PlaySegment calls
    int stops = 0;  // successful Stop calls
    int downloadedSegments = 0;
};
PerformanceStatus StatusOf(IDirectMusicPerformance* performance);

using Preset = std::pair<int, int>; // bank, program
// The presets whose samples a ready performance keeps for its downloaded segments.
std::set<Preset> ResidentPresets(IDirectMusicPerformance* performance);
// The preset a ready performance's channel holds now; {-1, -1} for none.
Preset ChannelPreset(IDirectMusicPerformance* performance, int channel);
// The presets `bytes` (a standard MIDI file) makes its channels select on the soundfont at
// `soundFont`; empty when either cannot be read.
std::set<Preset> PresetsSelectedBy(const std::string& soundFont, const std::vector<std::uint8_t>& bytes);

// DirectMusic objects alive anywhere (performances, loaders, segments, states).
int LiveObjectCount();
// CoInitialize calls on this thread not yet matched by CoUninitialize.
int ComDepth();

} // namespace platform::dmusic_testing
