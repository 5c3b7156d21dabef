// A bounds-checked cursor over big-endian bytes, with MIDI's variable-length numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::dmusic {

// Every read answers false, and moves nothing, when the bytes run out.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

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
    bool ReadU16(std::uint16_t& value)
    {
        if (Remaining() < 2)
            return false;
        value = std::uint16_t(bytes_[pos_] << 8 | bytes_[pos_ + 1]);
        pos_ += 2;
        return true;
    }
    bool ReadU32(std::uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        value = std::uint32_t(bytes_[pos_]) << 24 | std::uint32_t(bytes_[pos_ + 1]) << 16 |
                std::uint32_t(bytes_[pos_ + 2]) << 8 | std::uint32_t(bytes_[pos_ + 3]);
        pos_ += 4;
        return true;
    }
    // At most four bytes of seven bits each, the last with its top bit clear.
    bool ReadVarLen(std::uint32_t& value)
    {
        std::uint32_t result = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            if (pos_ + i >= bytes_.size())
                return false;
            std::uint8_t b = bytes_[pos_ + i];
            result = result << 7 | (b & 0x7Fu);
            if (!(b & 0x80)) {
                pos_ += i + 1;
                value = result;
                return true;
            }
        }
        return false;
    }
    // The next `count` bytes as a reader of their own.
    std::optional<ByteReader> Take(std::size_t count)
    {
        if (Remaining() < count)
            return std::nullopt;
        ByteReader part(bytes_.subspan(pos_, count));
        pos_ += count;
        return part;
    }
    bool Skip(std::size_t count) { return Take(count).has_value(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace platform::dmusic
