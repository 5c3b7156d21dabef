// The performance's calls as the game sees them, the same whichever sound plays them (the
// native synthesiser or the page's player): what each call takes and refuses, and the counts
// the tests read.
#include "platform/dmusic/performance.h"

#include "platform/dmusic/query_interface.h"

namespace platform::dmusic {

// The Locked checks judge a call and turn its interface pointers into Segment objects without
// changing the performance; the browser build's PlaySegment and Stop act only on their S_OK. They
// read state_, portAdded_ and downloaded_ under a mutex_ the caller already holds, while the
// public getters take it themselves. Init has to precede AddPort and Download, and both precede a
// play.
HRESULT DirectMusicObject::QueryInterface(REFIID riid, void** object)
{
    return AnswerInterface<IDirectMusic>(this, IID_IDirectMusic, riid, object);
}

HRESULT Performance::QueryInterface(REFIID riid, void** object)
{
    return AnswerInterface<IDirectMusicPerformance>(this, IID_IDirectMusicPerformance, riid, object);
}

// Starting and Failed count as initialised too, so calls are still accepted after a failed start.
bool Performance::InitialisedLocked() const
{
    return state_ != StartState::NotStarted && state_ != StartState::ClosedDown;
}

// The order of the checks picks the error: a null segment with no port added gives DMUS_E_NO_PORT,
// not E_POINTER.
HRESULT Performance::PlayableLocked(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                                    Segment*& ours) const
{
    ours = nullptr;
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    if (!portAdded_)
        return DMUS_E_NO_PORT;
    if (!segment)
        return E_POINTER;
    if (flags != 0 || startTime != 0)
        return E_INVALIDARG; // only "primary segment, now"
    ours = dynamic_cast<Segment*>(segment);
    if (!ours)
        return E_INVALIDARG;
    // ours is already set here, so callers must go by the result, not the pointer.
    if (!downloaded_.contains(ours->Id()))
        return DMUS_E_NOT_DOWNLOADED;
    return S_OK;
}

HRESULT Performance::StoppableLocked(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState,
                                     MUSIC_TIME delay, DWORD flags, const Segment*& target) const
{
    target = nullptr; // none: all music
    if (!InitialisedLocked())
        return DMUS_E_NOT_INIT;
    if (delay != 0 || flags != 0)
        return E_INVALIDARG;
    // A given segment wins over segmentState, which is then not looked at; with both null, target
    // stays null.
    if (segment) {
        target = dynamic_cast<Segment*>(segment);
        if (!target)
            return E_INVALIDARG;
    } else if (segmentState) {
        auto* state = dynamic_cast<SegmentState*>(segmentState);
        if (!state)
            return E_INVALIDARG;
        target = state->Played();
    }
    return S_OK;
}

Performance::StartState Performance::State() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

bool Performance::Initialised() const
{
    std::lock_guard lock(mutex_);
    return InitialisedLocked();
}

bool Performance::PortAdded() const
{
    std::lock_guard lock(mutex_);
    return portAdded_;
}

int Performance::Plays() const
{
    std::lock_guard lock(mutex_);
    return plays_;
}

int Performance::Stops() const
{
    std::lock_guard lock(mutex_);
    return stops_;
}

// Keyed by segment id, so a segment downloaded twice counts once.
int Performance::DownloadedSegments() const
{
    std::lock_guard lock(mutex_);
    return int(downloaded_.size());
}

} // namespace platform::dmusic
