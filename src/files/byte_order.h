// Numbers in files, byte by byte: little-endian for the map, the archive, bitmaps and
// recordings, big-endian for MIDI; and a bounds-checked cursor that reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvo_files {

constexpr std::uint16_t LoadLe16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

constexpr std::uint32_t LoadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

constexpr std::uint64_t LoadLe64(const std::uint8_t* p)
{
    return std::uint64_t(LoadLe32(p)) | std::uint64_t(LoadLe32(p + 4)) << 32;
}

constexpr std::uint16_t LoadBe16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] << 8 | p[1]);
}

constexpr std::uint32_t LoadBe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

constexpr void StoreLe16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
}

constexpr void StoreLe32(std::uint8_t* p, std::uint32_t value)
{
    StoreLe16(p, value & 0xFFFFu);
    StoreLe16(p + 2, value >> 16);
}

constexpr void StoreLe64(std::uint8_t* p, std::uint64_t value)
{
    StoreLe32(p, std::uint32_t(value));
    StoreLe32(p + 4, std::uint32_t(value >> 32));
}

// Writers that grow a file's bytes at the end.
inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    AppendLe16(out, value & 0xFFFFu);
    AppendLe16(out, value >> 16);
}

inline void AppendLe64(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    AppendLe32(out, std::uint32_t(value));
    AppendLe32(out, std::uint32_t(value >> 32));
}

// Reads numbers from the front of a span of bytes. Every read answers false, and moves
// nothing, when the bytes run out, so a reader checks once per field and never reads past
// the end of a file cut short.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    // How far into the bytes the cursor stands, for messages that name a place in a file.
    std::size_t Offset() const { return pos_; }

    bool Peek(std::uint8_t& value) const
    {
        if (AtEnd())
            return false;
        value = bytes_[pos_];
        return true;
    }
    bool Read(std::uint8_t& value)
    {
        if (!Peek(value))
            return false;
        ++pos_;
        return true;
    }
    bool ReadLe16(std::uint16_t& value) { return ReadWith<2>(value, LoadLe16); }
    bool ReadLe32(std::uint32_t& value) { return ReadWith<4>(value, LoadLe32); }
    bool ReadLe64(std::uint64_t& value) { return ReadWith<8>(value, LoadLe64); }
    bool ReadBe16(std::uint16_t& value) { return ReadWith<2>(value, LoadBe16); }
    bool ReadBe32(std::uint32_t& value) { return ReadWith<4>(value, LoadBe32); }

    // The next `count` bytes as they are; empty, with nothing moved, when fewer are left.
    std::optional<std::span<const std::uint8_t>> ReadBytes(std::size_t count)
    {
        if (Remaining() < count)
            return std::nullopt;
        const std::span<const std::uint8_t> part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }
    // The next `count` bytes as a reader of their own.
    std::optional<ByteReader> Take(std::size_t count)
    {
        const auto part = ReadBytes(count);
        if (!part)
            return std::nullopt;
        return ByteReader(*part);
    }
    bool Skip(std::size_t count) { return ReadBytes(count).has_value(); }

  private:
    template <std::size_t Size, typename Value, typename Load> bool ReadWith(Value& value, Load load)
    {
        if (Remaining() < Size)
            return false;
        value = Value(load(bytes_.data() + pos_));
        pos_ += Size;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace orvo_files
