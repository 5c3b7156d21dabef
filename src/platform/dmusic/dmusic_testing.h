// Test hooks of DirectMusic: which soundfont loads, samples captured instead of played, and a
// look at what a performance did.
#pragma once

#include "platform/dmusic/dmusic.h"

#include <cstdint>
#include <string>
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
// The normal lookup, SDL audio, a device.
void ResetTestHooks();

// Frames per second of every performance's output.
int SampleRate();

// The next `frames` of a capturing performance as interleaved stereo; empty for others.
std::vector<float> RenderCaptured(IDirectMusicPerformance* performance, int frames);

struct PerformanceStatus {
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

// DirectMusic objects alive anywhere (performances, loaders, segments, states).
int LiveObjectCount();
// CoInitialize calls on this thread not yet matched by CoUninitialize.
int ComDepth();
// Drops the soundfont kept loaded for the next performance: the next Init reads it again, as
// at program start.
void ForgetLoadedSoundFont();

} // namespace platform::dmusic_testing
