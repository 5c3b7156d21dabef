// Test helper: reads standard MIDI files chunk by chunk, strict about everything a writer must get right.
#include "support/smf_reader.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace fixture {
namespace {

// Walks a byte span with one cursor, at_, that only moves forward, and a bound, limit_, that
// Byte() checks before each read. The wider reads all go through Byte(), so narrowing limit_ to
// the end of a track makes an event that overruns its chunk throw instead of eating into the next
// one. Read() takes the header and then as many tracks as it announces; nothing rewinds the
// cursor, so a reader serves for one pass.
class SmfReader {
  public:
    explicit SmfReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    SmfFile Read()
    {
        Expect4("MThd");
        if (Read32() != 6)
            throw std::runtime_error("header length is not 6");
        SmfFile file{};
        file.format = Read16();
        const std::uint16_t trackCount = Read16();
        file.division = Read16();
        for (std::uint16_t i = 0; i < trackCount; ++i)
            file.tracks.push_back(ReadTrack());
        if (at_ != bytes_.size())
            throw std::runtime_error("bytes after the last announced track");
        return file;
    }

  private:
    std::uint8_t Byte()
    {
        if (at_ >= limit_)
            throw std::runtime_error("read past the end of the chunk");
        return bytes_[at_++];
    }
    std::uint16_t Read16()
    {
        const std::uint16_t hi = Byte();
        // The high byte is read in its own statement because the operands of | have no fixed order
        // of evaluation. Bytes 01 E0 give 480.
        return std::uint16_t(hi << 8 | Byte());
    }
    std::uint32_t Read32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | Byte();
        return v;
    }
    std::uint32_t VarLen()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            // Seven bits of value per byte, the high bit meaning that more follow: 81 48 gives 1
            // << 7 | 0x48 = 200.
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        throw std::runtime_error("variable-length quantity longer than four bytes");
    }
    void Expect4(const char* tag)
    {
        for (int i = 0; i < 4; ++i)
            if (Byte() != std::uint8_t(tag[i]))
                throw std::runtime_error(std::string("missing chunk ") + tag);
    }

    SmfTrack ReadTrack()
    {
        limit_ = bytes_.size();
        Expect4("MTrk");
        const std::uint32_t length = Read32();
        // Compared with the bytes left, since at_ never passes the size and the subtraction cannot
        // wrap, while a sum with a huge length might.
        if (length > bytes_.size() - at_)
            throw std::runtime_error("track length runs past the end of the file");
        limit_ = at_ + length;
        SmfTrack track;
        std::uint32_t tick = 0;
        std::uint8_t running = 0;
        bool ended = false;
        while (at_ < limit_) {
            if (ended)
                throw std::runtime_error("events after end-of-track");
            // Deltas add up, so each event holds its absolute tick.
            tick += VarLen();
            SmfEvent event{tick, 0, 0, {}};
            std::uint8_t first = Byte();
            if (first == 0xFF) {
                event.status = 0xFF;
                event.metaType = Byte();
                const std::uint32_t n = VarLen();
                for (std::uint32_t i = 0; i < n; ++i)
                    event.data.push_back(Byte());
                // A meta event cancels running status: the next channel event must bring its own
                // status byte.
                running = 0;
                if (event.metaType == 0x2F)
                    ended = true;
                if (event.metaType == 0x03)
                    track.name.assign(event.data.begin(), event.data.end());
            } else if (first == 0xF0 || first == 0xF7) {
                throw std::runtime_error("unexpected system exclusive event");
            } else {
                // Either way first ends up as the first data byte: after a status byte the next
                // one is fetched, under running status it is data already.
                if (first & 0x80) {
                    running = first;
                    first = Byte();
                } else if (running == 0) {
                    throw std::runtime_error("data byte without a running status");
                }
                event.status = running;
                event.data.push_back(first);
                const std::uint8_t kind = running & 0xF0;
                // Program change and channel pressure carry a single data byte.
                if (kind != 0xC0 && kind != 0xD0)
                    event.data.push_back(Byte());
                for (std::uint8_t d : event.data)
                    if (d & 0x80)
                        throw std::runtime_error("data byte with the high bit set");
            }
            track.events.push_back(std::move(event));
        }
        if (!ended)
            throw std::runtime_error("track without end-of-track");
        limit_ = bytes_.size();
        return track;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    // Initialised from bytes_, so it must stay declared after it.
    std::size_t limit_ = bytes_.size();
};

} // namespace

SmfFile ReadSmf(std::span<const std::uint8_t> bytes)
{
    return SmfReader(bytes).Read();
}

} // namespace fixture
