// Windows bitmaps read: what a file's headers say, which pictures the game refuses and why,
// and the pixels decoded into the form of the DIB section the game makes of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvo_image {

namespace bmp {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

} // namespace bmp

// Every picture becomes one of the game's surfaces, and none is larger than this on a side:
// far above the 640 x 480 sheets, small enough that a refused file costs nothing (4096^2 at
// 4 bytes is 64 MB).
constexpr int kLargestBmpSide = 4096;
// No file of a picture we could take is longer; readers stop before loading a larger one.
constexpr std::size_t kLargestBmpFileSize = std::size_t(1) << 27;

struct BmpHeaderFacts {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    // Negative for a top-down picture (never for the core header: its sizes are unsigned).
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = bmp::kRgb;
    std::uint32_t coloursUsed = 0;
    // Red, green, blue masks of a BI_BITFIELDS picture, from after the info header or from
    // inside a longer one.
    std::array<std::uint32_t, 3> masks{};
    // Where the colour table and the pixels start, counted from the start of the file.
    std::uint64_t tableOffset = 0;
    std::uint32_t pixelOffset = 0;

    std::int64_t Rows() const { return height < 0 ? -height : height; }
    bool TopDown() const { return height < 0; }
    // Bytes of one colour-table entry: the core header's are blue, green, red.
    std::uint32_t EntrySize() const { return headerSize == bmp::kCoreHeaderSize ? 3 : 4; }
    // Entries of the colour table the pixels index: the count in the header, or all that the
    // depth can reach when it says 0 (or has no count, as the core header).
    std::uint32_t TableEntries() const;
};

// Reads the file and info headers of a whole BMP file. Empty when they are there, else why not.
std::string ReadBmpHeaderFacts(std::span<const std::uint8_t> file, BmpHeaderFacts& facts);

// Empty when the picture is one we decode to the right pixels within the size limit; else the
// reason we refuse it, in words for a person.
std::string BmpRefusalOf(const BmpHeaderFacts& facts, std::size_t fileSize);

// Whether the masks are three non-empty runs of bits that do not overlap and fit the depth.
bool UsableBmpMasks(const std::array<std::uint32_t, 3>& masks, std::uint32_t bitCount);

// A bitmap's picture as the game keeps it: 8 bits a pixel with the colour table for 1- to
// 8-bit and run-length pictures; 16-bit words for the display's own 5-6-5 and 5-5-5 layouts;
// blue, green, red triples at 24 bits; 0x00RRGGBB words at 32 bits, which is also what other
// colour masks become.
struct DecodedBmp {
    int width = 0;
    int height = 0;
    int bitCount = 0; // 8, 16, 24 or 32
    // Red, green, blue bits of a pixel word (none for 8 bits).
    std::array<std::uint32_t, 3> masks{};
    // 0x00RRGGBB; the entries past the file's table are black.
    std::array<std::uint32_t, 256> palette{};
    int colours = 0; // entries the file's colour table holds
    // Rows top first, each padded to four bytes as in a DIB; padding and pixels that
    // run-length coding leaves out are 0.
    std::size_t stride = 0;
    std::vector<std::uint8_t> pixels;
    // Why the picture was refused, in words for a person; empty when it decoded.
    std::string refusal;

    explicit operator bool() const { return refusal.empty(); }
    int BytesPerPixel() const { return bitCount / 8; }
    const std::uint8_t* Row(int y) const { return pixels.data() + std::size_t(y) * stride; }
    // One pixel as 0x00RRGGBB; 16-bit channels widened by repeating their bits.
    std::uint32_t RgbAt(int x, int y) const;
};

// A whole BMP file.
DecodedBmp DecodeBmp(std::span<const std::uint8_t> file);

// A bitmap resource: a BMP file without its 14-byte file header, whose pixels follow the
// info header, the masks and the colour table.
DecodedBmp DecodeBmpResource(std::span<const std::uint8_t> resource);
// The file a bitmap resource was made from: the resource behind the 14-byte file header it
// lacks, so that it reads, and hashes, exactly as that file. Empty, with `why`, when the
// resource is too short for its own headers and colour table.
std::vector<std::uint8_t> BmpFileOfResource(std::span<const std::uint8_t> resource, std::string& why);

} // namespace orvo_image
