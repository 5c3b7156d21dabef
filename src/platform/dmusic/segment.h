// A loaded tune (the segment) and one play of it (the segment state).
#pragma once

#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/test_state.h"

#include <cstdint>
#include <memory>

namespace platform::dmusic {

class Segment final : public RefCounted<IDirectMusicSegment> {
  public:
    explicit Segment(std::shared_ptr<const MidiSong> song);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT SetParam(REFGUID type, DWORD groupBits, DWORD index, MUSIC_TIME time, void* param) override;

    const std::shared_ptr<const MidiSong>& Song() const { return song_; }
    // Never reused, unlike addresses, so a performance can tell its downloads apart.
    std::uint64_t Id() const { return id_; }

  private:
    std::shared_ptr<const MidiSong> song_;
    std::uint64_t id_;
    bool standardMidiFile_ = false;
    LiveObject live_;
};

class SegmentState final : public RefCounted<IDirectMusicSegmentState> {
  public:
    explicit SegmentState(Segment* segment) : segment_(segment) {}

    HRESULT QueryInterface(REFIID riid, void** object) override;
    Segment* Played() const { return segment_.Get(); }

  private:
    ComPtr<Segment> segment_;
    LiveObject live_;
};

} // namespace platform::dmusic
