// The performance: Init starts the sound on its own thread, PlaySegment starts a tune as the
// primary segment (at once, or as soon as the sound is ready), Stop silences it, CloseDown
// gives everything back.
#include "platform/dmusic/performance.h"

#include "platform/diagnostics.h"
#include "platform/dmusic/soundfont_location.h"

#include <chrono>

namespace platform::dmusic {
namespace {

constexpr const char* kPlaysOn = "; the game plays on without music";

// Joins the paths with commas for the problem report: two paths "a" and "b" give "a, b". An empty
// list gives "none", so the message still reads as a sentence.
std::string Joined(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "" : ", ") + path;
    return text.empty() ? "none" : text;
}

} // namespace

// S_OK means only that the start is under way. A soundfont that cannot be read or a missing audio
// device shows up later on the start thread, and PlaySegment then answers with that failure.
HRESULT Performance::Init(IDirectMusic** directMusic, IDirectSound* directSound, HWND)
{
    // One start per performance: after a failed start or a CloseDown the state is no longer
    // NotStarted, so Init is refused. The early returns below leave the state alone, so a missing
    // soundfont can be retried on the same object.
    if (State() != StartState::NotStarted)
        return DMUS_E_ALREADY_INITED;
    if (directSound)
        return E_INVALIDARG; // the performance brings its own output
    // Finding the soundfont and reading its first bytes is quick; reading it is not.
    SoundFontSearch search = FindGeneralMidiSoundFont();
    if (search.found.empty()) {
        ReportProblem("no General MIDI soundfont (looked at " + Joined(search.lookedAt) +
                      "; the fluid-soundfont-gm package installs one)" + kPlaysOn);
        return DMUS_E_NO_SOUNDFONT;
    }
    if (!Synthesizer::IsSoundFont(search.found)) {
        ReportProblem(search.found + ": not a whole soundfont file" + kPlaysOn);
        return DMUS_E_NO_SOUNDFONT;
    }
    // A snapshot of the test hooks, copied into the start thread's lambda: Init returns before the
    // start ends, and hooks changed later do not reach this start.
    StartPlan plan;
    plan.soundFont = search.found;
    plan.captureOutput = TestState().captureOutput;
    plan.audioOutputUnavailable = TestState().audioOutputUnavailable;
    plan.gate = TestState().startGate;
    {
        // Set before the thread runs; done afterwards, it could overwrite the Ready or Failed the
        // thread had already written.
        std::lock_guard lock(mutex_);
        state_ = StartState::Starting;
    }
    start_.Run(plan.gate, [this, plan](const StopRequest& stop) {
        RunStart(stop, plan);
        AudioOutput::EndOfThread();
    });
    if (directMusic) {
        if (*directMusic) {
            directMusic_ = *directMusic;
        } else {
            directMusic_ = ComPtr<IDirectMusic>::Adopt(new DirectMusicObject);
            // One reference stays with the performance, the second belongs to the caller.
            directMusic_->AddRef();
            *directMusic = directMusic_.Get();
        }
    }
    return S_OK;
}

// Runs on the start thread and ends in PublishLocked, in FailStart or, when stopped, in a plain
// return. That return leaves the state at Starting and frees whatever was made; CloseDown then
// sets the final state.
void Performance::RunStart(const StopRequest& stop, const StartPlan& plan)
{
    if (plan.gate && plan.gate->Step() == StartStep::BeforeSoundFont && !plan.gate->Pass(stop))
        return;
    std::unique_ptr<Synthesizer> synthesizer = Synthesizer::Make(plan.soundFont, kSampleRate);
    if (!synthesizer) {
        ReportProblem(plan.soundFont + ": the soundfont could not be read" + kPlaysOn);
        return FailStart(DMUS_E_NO_SOUNDFONT);
    }
    if (stop.Requested())
        return;
    auto sound = std::make_unique<Sound>(std::move(synthesizer));
    // A capturing performance gets no output and that is no failure; Captured later tells it by
    // the empty output.
    if (!plan.captureOutput) {
        std::string error = "none is there";
        if (!plan.audioOutputUnavailable) {
            // The callback keeps a plain pointer to the player. It stays valid when the sound is
            // handed to sound_, because only the owning pointer moves, not the Sound itself.
            SongPlayer* player = &sound->player;
            sound->output = AudioOutput::Open(
                kSampleRate, [player](float* s, int n) { player->Render(s, n); }, error);
        }
        if (!sound->output) {
            ReportProblem("no audio device (" + error + ")" + kPlaysOn);
            return FailStart(DMUS_E_DRIVER_FAILED);
        }
    }
    if (plan.gate && plan.gate->Step() == StartStep::BeforeReady && !plan.gate->Pass(stop))
        return;
    // The downloaded tunes' samples are read here, not under the lock, so the caller's thread
    // never waits for the disk; what it downloads meanwhile is picked up on the next round.
    for (;;) {
        // The shared pointers keep the songs alive while they are read without the lock, even if
        // Unload drops them meanwhile. If B is downloaded while A is being read, the next round
        // finds B, and the round after that finds nothing and publishes.
        std::vector<std::pair<std::uint64_t, std::shared_ptr<const MidiSong>>> toPin;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [id, song] : downloaded_)
                if (!sound->resident.Holds(id))
                    toPin.emplace_back(id, song);
            // The check and the publishing share one hold of the lock, so no Download can slip in
            // between and be left without its presets.
            if (toPin.empty()) {
                if (!stop.Requested())
                    PublishLocked(std::move(sound));
                return;
            }
        }
        for (const auto& [id, song] : toPin) {
            if (stop.Requested())
                return;
            sound->resident.Add(id, *song);
        }
    }
}

void Performance::FailStart(HRESULT result)
{
    std::lock_guard lock(mutex_);
    state_ = StartState::Failed;
    startFailure_ = result;
    startDone_.notify_all();
}

// The caller holds mutex_. This catches up on what was asked for during the start: unloads, an
// added port and a waiting tune.
void Performance::PublishLocked(std::unique_ptr<Sound> sound)
{
    // Segments unloaded while their presets were being read.
    for (std::uint64_t id : sound->resident.Segments())
        if (!downloaded_.contains(id))
            sound->resident.Remove(id);
    sound_ = std::move(sound);
    // The output starts once there is both a port and a ready sound; AddPort covers the case where
    // the port comes second.
    if (portAdded_ && sound_->output)
        sound_->output->Start();
    if (pending_)
        sound_->player.Start(std::move(pending_));
    pending_ = nullptr;
    state_ = StartState::Ready;
    startDone_.notify_all();
}

HRESULT Performance::AddPort(IDirectMusicPort* port)
{
    std::lock_guard lock(mutex_);
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    if (port)
        return E_INVALIDARG; // only the default port exists
    // Also while starting, and after a failed start: the port is there, silent.
    if (!portAdded_ && ReadyLocked() && sound_->output)
        sound_->output->Start();
    portAdded_ = true;
    return S_OK;
}

HRESULT Performance::PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                                 IDirectMusicSegmentState** segmentState)
{
    // Cleared first, so a refused call leaves no stale pointer with the caller.
    if (segmentState)
        *segmentState = nullptr;
    std::lock_guard lock(mutex_);
    Segment* ours = nullptr;
    if (HRESULT refused = PlayableLocked(segment, flags, startTime, ours); refused != S_OK)
        return refused;
    // Comes after the argument checks, so a bad call gets its own error even when the start has
    // failed.
    if (state_ == StartState::Failed)
        return startFailure_;
    // Before the sound is ready only the latest request is kept: playing A and then B during the
    // start plays only B. Both count as plays.
    if (Sound* sound = ReadyLocked())
        sound->player.Start(ours->Song());
    else
        pending_ = ours->Song();
    ++plays_;
    if (segmentState)
        *segmentState = new SegmentState(ours);
    return S_OK;
}

// A null song forgets whatever is waiting. Otherwise the waiting tune goes only if it is the very
// same song object, compared by address and not by content.
void Performance::ForgetPendingLocked(const MidiSong* song)
{
    if (!song || pending_.get() == song)
        pending_ = nullptr;
}

HRESULT Performance::Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME delay,
                          DWORD flags)
{
    std::lock_guard lock(mutex_);
    const Segment* target = nullptr;
    if (HRESULT refused = StoppableLocked(segment, segmentState, delay, flags, target); refused != S_OK)
        return refused;
    const MidiSong* song = target ? target->Song().get() : nullptr; // none: all music
    ForgetPendingLocked(song);
    if (Sound* sound = ReadyLocked()) {
        if (song)
            sound->player.StopIfPlaying(song);
        else
            sound->player.Stop();
    }
    ++stops_;
    return S_OK;
}

HRESULT Performance::CloseDown()
{
    // Joined before taking mutex_, because the start thread locks it to publish or to fail;
    // joining with it held could deadlock.
    start_.StopAndJoin();
    std::unique_ptr<Sound> sound;
    {
        std::lock_guard lock(mutex_);
        // Moved out under the lock but destroyed after it is released, so ending the audio thread
        // does not hold up other callers.
        sound = std::move(sound_);
        pending_ = nullptr;
        downloaded_.clear();
        portAdded_ = false;
        state_ = StartState::ClosedDown;
    }
    sound.reset(); // the output first: its audio thread ends before the synthesiser goes
    directMusic_ = nullptr;
    return S_OK;
}

HRESULT Performance::Download(const Segment& segment)
{
    std::lock_guard lock(mutex_);
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    // The tune's presets are read now when the sound is ready, else by the start.
    downloaded_[segment.Id()] = segment.Song();
    // Reads the presets on the caller's thread with the lock held, so other calls wait meanwhile.
    if (Sound* sound = ReadyLocked())
        sound->resident.Add(segment.Id(), *segment.Song());
    return S_OK;
}

// S_FALSE when the segment was not downloaded. During a start, erasing the entry is enough, since
// PublishLocked drops presets whose segment is gone.
HRESULT Performance::Unload(const Segment& segment)
{
    std::lock_guard lock(mutex_);
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    // Without its instruments the tune cannot go on sounding.
    ForgetPendingLocked(segment.Song().get());
    if (Sound* sound = ReadyLocked()) {
        // Silenced before its presets are released, so the tune is not left playing without them.
        sound->player.StopIfPlaying(segment.Song().get());
        sound->resident.Remove(segment.Id());
    }
    return downloaded_.erase(segment.Id()) ? S_OK : S_FALSE;
}

// Returns at once unless a start is running; when the time runs out the answer is still Starting.
Performance::StartState Performance::WaitForStart(double seconds) const
{
    std::unique_lock lock(mutex_);
    startDone_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [this] { return state_ != StartState::Starting; });
    return state_;
}

bool Performance::Captured() const
{
    std::lock_guard lock(mutex_);
    return ReadyLocked() && !sound_->output;
}

SongPlayer::Status Performance::PlayerStatus() const
{
    std::lock_guard lock(mutex_);
    Sound* sound = ReadyLocked();
    return sound ? sound->player.CurrentStatus() : SongPlayer::Status{};
}

std::vector<float> Performance::RenderCaptured(int frames)
{
    if (!Captured() || frames <= 0)
        return {};
    std::vector<float> samples(std::size_t(frames) * Synthesizer::kChannels);
    sound_->player.Render(samples.data(), frames);
    return samples;
}

std::set<PresetId> Performance::ResidentPresets() const
{
    std::lock_guard lock(mutex_);
    Sound* sound = ReadyLocked();
    return sound ? sound->resident.Presets() : std::set<PresetId>{};
}

PresetId Performance::ChannelPreset(int channel) const
{
    std::lock_guard lock(mutex_);
    Sound* sound = ReadyLocked();
    return sound ? sound->synthesizer->ChannelPreset(channel) : PresetId{-1, -1};
}

} // namespace platform::dmusic
