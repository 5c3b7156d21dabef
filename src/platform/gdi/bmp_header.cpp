// BMP headers: read them, and refuse what would decode to a wrong picture or a huge one.
#include "platform/gdi/bmp_header.h"

#include "platform/surface_limits.h"

#include <bit>

namespace platform::bmp {

namespace {

// OS/2 2.x headers: 64 bytes, or any shortened form of them that is not one of Windows' sizes.
bool IsOs2InfoHeader(std::uint32_t headerSize)
{
    switch (headerSize) {
    case 40:  // BITMAPINFOHEADER
    case 52:  // with RGB masks
    case 56:  // with RGBA masks
    case 108: // BITMAPV4HEADER
    case 124: // BITMAPV5HEADER
        return false;
    default:
        return headerSize >= 16 && headerSize <= 64;
    }
}

bool ContiguousBits(std::uint32_t mask)
{
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

} // namespace

std::uint32_t Le16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return Le16(p) | (Le16(p + 2) << 16);
}

std::string ReadHeaderFacts(const std::uint8_t* file, std::size_t size, HeaderFacts& facts)
{
    if (size < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return "not a BMP file";
    facts.pixelOffset = Le32(file + 10);
    facts.headerSize = Le32(file + kFileHeaderSize);
    const std::uint8_t* header = file + kFileHeaderSize;
    const std::size_t left = size - kFileHeaderSize;
    if (facts.headerSize == kCoreHeaderSize && left >= kCoreHeaderSize) {
        // The core header's sizes are unsigned 16-bit: there are no top-down core bitmaps.
        facts.width = Le16(header + 4);
        facts.height = Le16(header + 6);
        facts.bitCount = Le16(header + 10);
        return {};
    }
    if (facts.headerSize < 16 || left < 16 || (facts.headerSize >= kInfoHeaderSize && left < kInfoHeaderSize))
        return "the bitmap header is cut short";
    facts.width = std::int32_t(Le32(header + 4));
    facts.height = std::int32_t(Le32(header + 8));
    facts.bitCount = Le16(header + 14);
    if (facts.headerSize >= 20 && left >= 20)
        facts.compression = Le32(header + 16);
    if (facts.headerSize >= 36 && left >= 36)
        facts.coloursUsed = Le32(header + 32);
    if (facts.compression == kBitfields && !IsOs2InfoHeader(facts.headerSize)) {
        // Masks follow a plain info header and sit inside the longer ones.
        if (left < kInfoHeaderSize + 12)
            return "the colour masks are missing";
        for (int i = 0; i < 3; ++i)
            facts.masks[std::size_t(i)] = Le32(header + kInfoHeaderSize + 4 * i);
    }
    return {};
}

bool UsableMasks(const std::array<std::uint32_t, 3>& masks, std::uint32_t bitCount)
{
    const std::uint64_t room = (std::uint64_t(1) << bitCount) - 1;
    std::uint32_t seen = 0;
    for (std::uint32_t mask : masks) {
        if (!ContiguousBits(mask) || mask > room || (mask & seen))
            return false;
        seen |= mask;
    }
    return true;
}

std::string RefusalOf(const HeaderFacts& facts, std::size_t fileSize)
{
    const std::int64_t width = facts.width;
    const std::int64_t height = facts.Rows();
    if (width <= 0 || height <= 0)
        return "the picture has no pixels (" + std::to_string(width) + " x " + std::to_string(facts.height) + ")";
    if (width > kLargestSurfaceSide || height > kLargestSurfaceSide)
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, larger than the largest surface (" + std::to_string(kLargestSurfaceSide) + " x " +
               std::to_string(kLargestSurfaceSide) + ")";
    switch (facts.bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return "a depth of " + std::to_string(facts.bitCount) + " bits is not a bitmap depth";
    }
    // A colour table longer than the indices can reach is a broken header.
    if (facts.bitCount <= 8 && facts.coloursUsed > (1u << facts.bitCount))
        return "the colour table is longer than the pixels can index";
    if (IsOs2InfoHeader(facts.headerSize) && facts.compression != kRgb && facts.compression != kRle8 &&
        facts.compression != kRle4)
        return "OS/2 Huffman and 24-bit run-length pictures are not supported";
    switch (facts.compression) {
    case kRle8:
    case kRle4:
        if (facts.bitCount != (facts.compression == kRle8 ? 8u : 4u))
            return "the run-length coding does not match the depth";
        // Decoders read run-length rows bottom-up whatever the sign says.
        if (facts.TopDown())
            return "top-down run-length pictures are not supported";
        // Runs need not cover the picture, so the size bound above is what keeps them small.
        return {};
    case kRgb:
        break;
    case kBitfields:
        if (facts.bitCount != 16 && facts.bitCount != 32)
            return "colour masks need a depth of 16 or 32 bits";
        if (!UsableMasks(facts.masks, facts.bitCount))
            return "the colour masks overlap, are empty or are not runs of bits";
        break;
    case kAlphaBitfields:
        return "pictures with alpha masks are not supported";
    default:
        return "compression " + std::to_string(facts.compression) + " is not supported";
    }
    // Uncompressed pixels must all be there.
    const std::int64_t needed = (width * facts.bitCount + 31) / 32 * 4 * height;
    if (facts.pixelOffset > fileSize || std::int64_t(fileSize - facts.pixelOffset) < needed)
        return "the file ends before its pixels do";
    return {};
}

} // namespace platform::bmp
