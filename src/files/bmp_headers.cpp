// BMP headers read and judged: which pictures we take, and why we refuse the others.
#include "files/bmp_reader.h"

#include "files/byte_order.h"

#include <bit>

namespace orvo_image {

using namespace bmp;
using orvo_files::LoadLe16;
using orvo_files::LoadLe32;

namespace {

// OS/2 2.x headers: 64 bytes, or a shortened form of them that is not one of Windows' sizes.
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

std::uint32_t BmpHeaderFacts::TableEntries() const
{
    if (bitCount > 8)
        return 0;
    if (coloursUsed == 0 || headerSize == kCoreHeaderSize)
        return 1u << bitCount;
    return coloursUsed;
}

std::string ReadBmpHeaderFacts(std::span<const std::uint8_t> file, BmpHeaderFacts& facts)
{
    if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return "not a BMP file";
    facts.pixelOffset = LoadLe32(file.data() + 10);
    facts.headerSize = LoadLe32(file.data() + kFileHeaderSize);
    facts.tableOffset = kFileHeaderSize + std::uint64_t(facts.headerSize);
    const std::uint8_t* header = file.data() + kFileHeaderSize;
    const std::size_t left = file.size() - kFileHeaderSize;
    if (facts.headerSize == kCoreHeaderSize && left >= kCoreHeaderSize) {
        // The core header's sizes are unsigned 16-bit: there are no top-down core bitmaps.
        facts.width = LoadLe16(header + 4);
        facts.height = LoadLe16(header + 6);
        facts.bitCount = LoadLe16(header + 10);
        return {};
    }
    if (facts.headerSize < 16 || left < 16 || (facts.headerSize >= kInfoHeaderSize && left < kInfoHeaderSize))
        return "the bitmap header is cut short";
    // OS/2 lets a header stop after any field; those that stop before the colour count leave
    // us guessing at the rest, and the game has never taken one.
    if (facts.headerSize < kInfoHeaderSize)
        return "a bitmap header of " + std::to_string(facts.headerSize) + " bytes is not one we read";
    facts.width = std::int32_t(LoadLe32(header + 4));
    facts.height = std::int32_t(LoadLe32(header + 8));
    facts.bitCount = LoadLe16(header + 14);
    facts.compression = LoadLe32(header + 16);
    facts.coloursUsed = LoadLe32(header + 32);
    if (facts.compression == kBitfields && !IsOs2InfoHeader(facts.headerSize)) {
        // Masks follow a plain info header and sit inside the longer ones.
        if (left < kInfoHeaderSize + 12)
            return "the colour masks are missing";
        for (std::size_t i = 0; i < 3; ++i)
            facts.masks[i] = LoadLe32(header + kInfoHeaderSize + 4 * i);
    }
    return {};
}

bool UsableBmpMasks(const std::array<std::uint32_t, 3>& masks, std::uint32_t bitCount)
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

std::string BmpRefusalOf(const BmpHeaderFacts& facts, std::size_t fileSize)
{
    const std::int64_t width = facts.width;
    const std::int64_t height = facts.Rows();
    if (width <= 0 || height <= 0)
        return "the picture has no pixels (" + std::to_string(width) + " x " + std::to_string(facts.height) + ")";
    if (width > kLargestBmpSide || height > kLargestBmpSide)
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, larger than the largest surface (" + std::to_string(kLargestBmpSide) + " x " +
               std::to_string(kLargestBmpSide) + ")";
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
        // Run-length rows are stored bottom-up whatever the sign says; a top-down one is a
        // picture whose writer and reader would disagree.
        if (facts.TopDown())
            return "top-down run-length pictures are not supported";
        // Runs need not cover the picture, so the size bound above is what keeps them small;
        // the decoder finds a stream cut short.
        if (facts.pixelOffset > fileSize)
            return "the file ends before its pixels do";
        return {};
    case kRgb:
        break;
    case kBitfields:
        if (facts.bitCount != 16 && facts.bitCount != 32)
            return "colour masks need a depth of 16 or 32 bits";
        if (!UsableBmpMasks(facts.masks, facts.bitCount))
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

} // namespace orvo_image
