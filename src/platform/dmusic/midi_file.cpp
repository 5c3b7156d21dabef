// Reads standard MIDI files: header, track chunks, running status and the tempo map.
#include "platform/dmusic/midi_file.h"

#include "files/byte_order.h"

#include <algorithm>
#include <cstring>

namespace platform::dmusic {
namespace {

using orvo_files::ByteReader;

constexpr std::uint32_t kDefaultTempo = 500'000; // microseconds per quarter note: 120 bpm

struct TickedEvent {
    std::uint64_t tick = 0;
    MidiEvent event;
};

struct TempoChange {
    std::uint64_t tick = 0;
    std::uint32_t usPerQuarter = 0;
};

struct TrackContent {
    std::vector<TickedEvent> events;
    std::vector<std::vector<std::uint8_t>> sysEx;
    std::vector<TempoChange> tempos;
    std::vector<std::uint64_t> endTicks;
};

// MIDI's variable-length number: at most four bytes of seven bits each, the last with its
// top bit clear. False, with nothing read, when the bytes end first or run longer.
bool ReadVarLen(ByteReader& reader, std::uint32_t& value)
{
    ByteReader ahead = reader;
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t b = 0;
        if (!ahead.Read(b))
            return false;
        result = result << 7 | (b & 0x7Fu);
        if (!(b & 0x80)) {
            reader = ahead;
            value = result;
            return true;
        }
    }
    return false;
}

bool IsChunk(ByteReader& reader, const char* id, std::uint32_t& length, bool& matches)
{
    std::uint8_t name[4];
    for (std::uint8_t& b : name)
        if (!reader.Read(b))
            return false;
    matches = std::memcmp(name, id, 4) == 0;
    return reader.ReadBe32(length);
}

// Channel messages carry two data bytes, except program change and channel pressure.
int DataBytes(std::uint8_t status)
{
    std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool ReadTrack(ByteReader track, TrackContent& out)
{
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!track.AtEnd()) {
        std::uint32_t delta = 0;
        std::uint8_t status = 0;
        if (!ReadVarLen(track, delta) || !track.Peek(status))
            return false;
        tick += delta;
        if (status & 0x80)
            track.Read(status);
        else if (running == 0)
            return false; // a data byte with no status to repeat
        else
            status = running;

        if (status < 0xF0) {
            running = status;
            MidiEvent event;
            event.status = status;
            std::uint8_t data[2] = {0, 0};
            for (int i = 0; i < DataBytes(status); ++i)
                if (!track.Read(data[i]) || (data[i] & 0x80))
                    return false;
            event.data1 = data[0];
            event.data2 = data[1];
            out.events.push_back({tick, event});
            continue;
        }
        // System exclusive and meta events cancel running status.
        running = 0;
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!ReadVarLen(track, length))
                return false;
            std::optional<ByteReader> data = track.Take(length);
            if (!data)
                return false;
            // A whole message ends with F7; a split one (continued in F7 packets) and an F7
            // escape of raw bytes are not a synthesiser's business.
            std::vector<std::uint8_t> body;
            for (std::uint8_t b = 0; data->Read(b);)
                body.push_back(b);
            if (status == 0xF0 && !body.empty() && body.back() == 0xF7) {
                body.pop_back();
                MidiEvent event;
                event.status = 0xF0;
                event.sysEx = std::uint32_t(out.sysEx.size());
                out.sysEx.push_back(std::move(body));
                out.events.push_back({tick, event});
            }
            continue;
        }
        if (status != 0xFF)
            return false; // system common and real-time messages have no place in a file
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        if (!track.Read(type) || !ReadVarLen(track, length))
            return false;
        std::optional<ByteReader> data = track.Take(length);
        if (!data)
            return false;
        if (type == 0x2F)
            break; // end of track: anything after it is not part of the tune
        if (type == 0x51) {
            std::uint8_t b[3];
            if (length != 3 || !data->Read(b[0]) || !data->Read(b[1]) || !data->Read(b[2]))
                return false;
            out.tempos.push_back({tick, std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 8 | b[2]});
        }
    }
    out.endTicks.push_back(tick);
    return true;
}

// Ticks to microseconds: piecewise linear, one piece per tempo (a single piece for SMPTE
// timing, which ignores tempo). Each piece runs at `num` / `den` microseconds per tick. A
// piece starts at an exact time, kept in microseconds times `den` (every piece of a tempo map
// shares the one division), so a time is rounded once, however many tempo changes lie before
// it.
class TickClock {
  public:
    static std::optional<TickClock> Make(std::uint16_t division, std::vector<TempoChange> tempos)
    {
        TickClock clock;
        if (division & 0x8000) {
            int fps = -int(std::int8_t(division >> 8));
            std::uint64_t ticksPerFrame = division & 0xFF;
            if (ticksPerFrame == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30))
                return std::nullopt;
            // 29 stands for 30 frames per 1.001 seconds (drop-frame).
            std::uint64_t frameNum = fps == 29 ? 30'000 : std::uint64_t(fps);
            std::uint64_t frameDen = fps == 29 ? 1001 : 1;
            clock.den_ = frameNum * ticksPerFrame;
            clock.pieces_.push_back({0, 0, 1'000'000 * frameDen});
            return clock;
        }
        if (division == 0)
            return std::nullopt;
        clock.den_ = division;
        clock.pieces_.push_back({0, 0, kDefaultTempo});
        std::stable_sort(tempos.begin(), tempos.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        for (const TempoChange& change : tempos) {
            std::optional<Exact> at = clock.ExactAt(change.tick);
            if (!at)
                return std::nullopt;
            if (clock.pieces_.back().tick == change.tick)
                clock.pieces_.pop_back(); // the later of two changes at one tick holds
            clock.pieces_.push_back({change.tick, *at, change.usPerQuarter});
        }
        return clock;
    }

    // Empty when the time is beyond the longest tune accepted.
    std::optional<std::int64_t> ToUs(std::uint64_t tick) const
    {
        std::optional<Exact> exact = ExactAt(tick);
        if (!exact)
            return std::nullopt;
        return std::int64_t(*exact / den_);
    }

  private:
    // Microseconds times den_: at most a day's worth times 2^31, well inside 128 bits.
    using Exact = unsigned __int128;

    std::optional<Exact> ExactAt(std::uint64_t tick) const
    {
        auto after = std::upper_bound(pieces_.begin(), pieces_.end(), tick,
                                      [](std::uint64_t t, const Piece& p) { return t < p.tick; });
        const Piece& piece = *std::prev(after);
        const Exact exact = piece.exact + Exact(tick - piece.tick) * piece.num;
        if (exact / den_ > Exact(kMaxSongLengthUs))
            return std::nullopt;
        return exact;
    }

    struct Piece {
        std::uint64_t tick;
        Exact exact;
        std::uint64_t num;
    };
    std::vector<Piece> pieces_;
    std::uint64_t den_ = 1;
};

} // namespace

std::optional<MidiSong> ReadStandardMidiFile(std::span<const std::uint8_t> bytes)
{
    ByteReader file(bytes);
    std::uint32_t headerLength = 0;
    bool isHeader = false;
    if (!IsChunk(file, "MThd", headerLength, isHeader) || !isHeader || headerLength < 6)
        return std::nullopt;
    std::optional<ByteReader> header = file.Take(headerLength);
    std::uint16_t format = 0, trackCount = 0, division = 0;
    if (!header || !header->ReadBe16(format) || !header->ReadBe16(trackCount) || !header->ReadBe16(division))
        return std::nullopt;
    if (format > 2 || trackCount == 0 || (format == 0 && trackCount != 1))
        return std::nullopt;

    TrackContent content;
    for (int found = 0; found < trackCount;) {
        std::uint32_t length = 0;
        bool isTrack = false;
        if (!IsChunk(file, "MTrk", length, isTrack))
            return std::nullopt;
        std::optional<ByteReader> chunk = file.Take(length);
        if (!chunk)
            return std::nullopt;
        if (!isTrack)
            continue; // chunks of other kinds are there to be skipped
        if (!ReadTrack(*chunk, content))
            return std::nullopt;
        ++found;
    }

    std::optional<TickClock> clock = TickClock::Make(division, std::move(content.tempos));
    if (!clock)
        return std::nullopt;
    // Tracks were read one after another; a stable sort by tick interleaves them and keeps
    // track order, then file order, among messages of the same tick.
    std::stable_sort(content.events.begin(), content.events.end(),
                     [](const TickedEvent& a, const TickedEvent& b) { return a.tick < b.tick; });

    MidiSong song;
    song.sysEx = std::move(content.sysEx);
    song.events.reserve(content.events.size());
    for (const TickedEvent& ticked : content.events) {
        std::optional<std::int64_t> us = clock->ToUs(ticked.tick);
        if (!us)
            return std::nullopt;
        MidiEvent event = ticked.event;
        event.timeUs = *us;
        song.events.push_back(event);
    }
    for (std::uint64_t end : content.endTicks) {
        std::optional<std::int64_t> us = clock->ToUs(end);
        if (!us)
            return std::nullopt;
        song.lengthUs = std::max(song.lengthUs, *us);
    }
    return song;
}

} // namespace platform::dmusic
