// Segment parameters: the standard MIDI file mode and instrument download to a performance.
#include "platform/dmusic/segment.h"

#include "platform/dmusic/performance.h"
#include "platform/dmusic/query_interface.h"

#include <atomic>

namespace platform::dmusic {
namespace {

std::atomic<std::uint64_t> nextSegmentId{1};

} // namespace

Segment::Segment(std::shared_ptr<const MidiSong> song) : song_(std::move(song)), id_(nextSegmentId++) {}

HRESULT Segment::QueryInterface(REFIID riid, void** object)
{
    return AnswerInterface<IDirectMusicSegment>(this, IID_IDirectMusicSegment, riid, object);
}

HRESULT Segment::SetParam(REFGUID type, DWORD, DWORD, MUSIC_TIME, void* param)
{
    if (type == GUID_StandardMIDIFile) {
        standardMidiFile_ = true;
        return S_OK;
    }
    if (!(type == GUID_Download) && !(type == GUID_Unload))
        return DMUS_E_SET_UNSUPPORTED;
    if (!param)
        return E_POINTER;
    // The parameter is the performance whose synthesiser gets (or loses) the instruments.
    auto* performance = dynamic_cast<Performance*>(static_cast<IDirectMusicPerformance*>(param));
    if (!performance)
        return E_INVALIDARG;
    return type == GUID_Download ? performance->Download(*this) : performance->Unload(*this);
}

HRESULT SegmentState::QueryInterface(REFIID riid, void** object)
{
    return AnswerInterface<IDirectMusicSegmentState>(this, IID_IDirectMusicSegmentState, riid, object);
}

} // namespace platform::dmusic
