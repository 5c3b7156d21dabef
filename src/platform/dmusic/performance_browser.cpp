// The browser build's performance: the class of performance.h with its sound in the page's
// music player (web/music over an AudioWorklet, reached through performance_browser.js). The
// player keeps the tune's clock on the audio thread and holds every call until its synthesiser
// and soundfont are in, so each call here goes straight across and none of them waits; no
// start thread and no native sound are made.
#include "platform/dmusic/performance.h"

#include "platform/diagnostics.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
int orvo_page_music_start();
void orvo_page_music_download(double id, const double* events, int count, double lengthUs, const std::uint8_t* sysEx,
                              const int* sysExEnds, int sysExCount);
void orvo_page_music_unload(double id);
void orvo_page_music_play(double id);
void orvo_page_music_stop(double id);
void orvo_page_music_close();
void orvo_page_music_status(double* into);
}

namespace platform::dmusic {
namespace {

constexpr const char* kPlaysOn = "; the game plays on without music";

// What orvo_page_music_start answers.
enum PageMusicStart { kStarting = 0, kNoPlayer = 1, kNoAudioWorklet = 2 };

// Segment ids count up from 1, far inside a double's whole numbers; 0 means every tune.
double PageId(const Segment& segment)
{
    return double(segment.Id());
}

// The song as the page's player reads it: five doubles an event, the system exclusive bodies
// end to end with where each ends.
void SendSong(const Segment& segment)
{
    const MidiSong& song = *segment.Song();
    std::vector<double> events;
    events.reserve(song.events.size() * 5);
    for (const MidiEvent& event : song.events)
        events.insert(events.end(), {double(event.timeUs), double(event.status), double(event.data1),
                                     double(event.data2), double(event.sysEx)});
    std::vector<std::uint8_t> sysEx;
    std::vector<int> sysExEnds;
    for (const std::vector<std::uint8_t>& body : song.sysEx) {
        sysEx.insert(sysEx.end(), body.begin(), body.end());
        sysExEnds.push_back(int(sysEx.size()));
    }
    orvo_page_music_download(PageId(segment), events.data(), int(song.events.size()), double(song.lengthUs),
                             sysEx.data(), sysExEnds.data(), int(sysExEnds.size()));
}

} // namespace

HRESULT Performance::Init(IDirectMusic** directMusic, IDirectSound* directSound, HWND)
{
    if (State() != StartState::NotStarted)
        return DMUS_E_ALREADY_INITED;
    if (directSound)
        return E_INVALIDARG; // the performance brings its own output
    switch (orvo_page_music_start()) {
    case kStarting:
        break;
    case kNoPlayer:
        ReportProblem(std::string("this page serves no music player (page.js names none in Module.music)") + kPlaysOn);
        return DMUS_E_DRIVER_FAILED;
    default:
        ReportProblem(std::string("this browser has no Web Audio worklets to play music on") + kPlaysOn);
        return DMUS_E_DRIVER_FAILED;
    }
    {
        std::lock_guard lock(mutex_);
        state_ = StartState::Ready;
    }
    if (directMusic) {
        if (*directMusic) {
            directMusic_ = *directMusic;
        } else {
            directMusic_ = ComPtr<IDirectMusic>::Adopt(new DirectMusicObject);
            directMusic_->AddRef();
            *directMusic = directMusic_.Get();
        }
    }
    return S_OK;
}

HRESULT Performance::AddPort(IDirectMusicPort* port)
{
    std::lock_guard lock(mutex_);
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    if (port)
        return E_INVALIDARG; // only the default port exists
    portAdded_ = true;
    return S_OK;
}

HRESULT Performance::PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                                 IDirectMusicSegmentState** segmentState)
{
    if (segmentState)
        *segmentState = nullptr;
    std::lock_guard lock(mutex_);
    Segment* ours = nullptr;
    if (HRESULT refused = PlayableLocked(segment, flags, startTime, ours); refused != S_OK)
        return refused;
    // Heard from the page's first click or key on; until then it waits at its beginning.
    orvo_page_music_play(PageId(*ours));
    ++plays_;
    if (segmentState)
        *segmentState = new SegmentState(ours);
    return S_OK;
}

HRESULT Performance::Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME delay,
                          DWORD flags)
{
    std::lock_guard lock(mutex_);
    const Segment* target = nullptr;
    if (HRESULT refused = StoppableLocked(segment, segmentState, delay, flags, target); refused != S_OK)
        return refused;
    orvo_page_music_stop(target ? PageId(*target) : 0); // 0: all music
    ++stops_;
    return S_OK;
}

HRESULT Performance::CloseDown()
{
    std::lock_guard lock(mutex_);
    if (state_ == StartState::Ready)
        orvo_page_music_close();
    downloaded_.clear();
    portAdded_ = false;
    state_ = StartState::ClosedDown;
    directMusic_ = nullptr;
    return S_OK;
}

HRESULT Performance::Download(const Segment& segment)
{
    std::lock_guard lock(mutex_);
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    // The page's soundfont holds the tune's presets whole; only the notes go across.
    if (!downloaded_.contains(segment.Id()))
        SendSong(segment);
    downloaded_[segment.Id()] = segment.Song();
    return S_OK;
}

HRESULT Performance::Unload(const Segment& segment)
{
    std::lock_guard lock(mutex_);
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    // Without its instruments the tune cannot go on sounding.
    if (!downloaded_.erase(segment.Id()))
        return S_FALSE;
    orvo_page_music_unload(PageId(segment));
    return S_OK;
}

// The page's one thread cannot wait for its audio: how the start stands is all there is.
Performance::StartState Performance::WaitForStart(double) const
{
    return State();
}

// The page always plays through its audio context; nothing is captured.
bool Performance::Captured() const
{
    return false;
}

SongPlayer::Status Performance::PlayerStatus() const
{
    SongPlayer::Status status;
    if (!Initialised())
        return status;
    double said[3] = {};
    orvo_page_music_status(said);
    status.playing = said[0] != 0;
    status.frame = std::int64_t(said[1]);
    status.peak = float(said[2]);
    return status;
}

std::vector<float> Performance::RenderCaptured(int)
{
    return {};
}

// The page's synthesiser loads its soundfont whole: no preset is read by need.
std::set<PresetId> Performance::ResidentPresets() const
{
    return {};
}

PresetId Performance::ChannelPreset(int) const
{
    return {-1, -1};
}

} // namespace platform::dmusic
