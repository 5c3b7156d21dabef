// Platform-private: what a BMP file's headers say, and whether we take the picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::bmp {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

std::uint32_t Le16(const std::uint8_t* p);
std::uint32_t Le32(const std::uint8_t* p);

struct HeaderFacts {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    // Negative for a top-down picture (never for the core header: its sizes are unsigned).
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    // Red, green, blue masks of a BI_BITFIELDS picture, from after the info header or from
    // inside a longer one.
    std::array<std::uint32_t, 3> masks{};
    std::uint32_t pixelOffset = 0;

    std::int64_t Rows() const { return height < 0 ? -height : height; }
    bool TopDown() const { return height < 0; }
};

// Reads the file and info headers of a whole BMP file. Empty when they are there, else why not.
std::string ReadHeaderFacts(const std::uint8_t* file, std::size_t size, HeaderFacts& facts);

// Empty when the picture is one we decode to the right pixels within the size limit; else the
// reason we refuse it, in words for a person.
std::string RefusalOf(const HeaderFacts& facts, std::size_t fileSize);

// Whether the masks are three non-empty runs of bits that do not overlap and fit the depth.
bool UsableMasks(const std::array<std::uint32_t, 3>& masks, std::uint32_t bitCount);

} // namespace platform::bmp
