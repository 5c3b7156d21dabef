// Archive entries: the marker, the header words and the image block, little-endian.
#include "archive_format.h"

#include "files/byte_order.h"
#include "platform/channel_width.h"
#include "sheets_quantise.h"
#include "world/TileData.h"

#include <cstddef>
#include <limits>

namespace orvotool {

namespace {

using orvo_files::AppendLe16;
using orvo_files::LoadLe16;

// Opaque white one green step below the transparent value: still white once the loader
// drops the lowest green bit, and never taken for transparent.
constexpr std::uint16_t kOpaqueWhite = kArchiveTransparent & ~std::uint16_t(1u << 5);

// The marker byte is not part of this size; ParseArchive and EncodeArchive account for it
// separately.
constexpr std::size_t kHeaderSize = sizeof(TArchiveEntryHeader);
constexpr std::size_t kBlockHeaderSize = sizeof(TImageBlockHeader);

// Scales 0 to 255 down to a field of the given bits, rounding to the nearest step. For 5 bits, 128
// gives (128 * 31 + 127) / 255 = 16, and 255 gives 31.
int Narrow(int value, int bits)
{
    const int top = (1 << bits) - 1;
    return (value * top + 127) / 255;
}

} // namespace

int MaxArchivePixels()
{
    // The block header counts towards the 16-bit size. With the two words EncodeArchive writes
    // there, this is (65535 - 4) / 2 = 32765.
    return int((std::numeric_limits<std::uint16_t>::max() - kBlockHeaderSize) / 2);
}

orvo_image::Rgba ArchivePixelColour(std::uint16_t pixel)
{
    if (pixel == kArchiveTransparent)
        return {0, 0, 0, 0};
    // Top bits repeated into the low ones, so rounding back to the field is exact.
    using platform::WidenTo8;
    // The shift binds tighter than the mask, so green is moved down first and then cut to six
    // bits. A red field of 16 widens to 132, which Narrow takes back to 16.
    return {std::uint8_t(WidenTo8(pixel >> 11, 5)), std::uint8_t(WidenTo8(pixel >> 5 & 63, 6)),
            std::uint8_t(WidenTo8(pixel & 31, 5)), 255};
}

std::uint16_t ArchivePixelOf(const orvo_image::Rgba& colour)
{
    // Alpha decides first, so whatever colour lies under a transparent pixel is dropped.
    if (colour.a < kOpaqueAlpha)
        return kArchiveTransparent;
    const auto pixel = std::uint16_t(Narrow(colour.r, 5) << 11 | Narrow(colour.g, 6) << 5 | Narrow(colour.b, 5));
    return pixel == kArchiveTransparent ? kOpaqueWhite : pixel;
}

bool IsWholeEntry(std::span<const std::uint8_t> bytes)
{
    // The length is tested first because the size field can only be read once the whole header is
    // there.
    return bytes.size() >= kHeaderSize &&
           bytes.size() == kHeaderSize + LoadLe16(bytes.data() + offsetof(TArchiveEntryHeader, DataSize));
}

// Refuses nothing: each byte ends up in an entry or in the tail, which lets EncodeArchive rebuild
// the file. An empty file gives no entries and no tail.
ArchiveContents ParseArchive(std::span<const std::uint8_t> file)
{
    ArchiveContents contents;
    std::size_t at = 0;
    while (at < file.size()) {
        ArchiveEntry entry;
        const std::uint8_t marker = file[at];
        if (marker != kArchiveImageMarker) {
            entry.marker = marker;
            contents.entries.push_back(std::move(entry));
            ++at;
            continue;
        }
        const std::size_t left = file.size() - at - 1;
        const std::uint8_t* header = file.data() + at + 1;
        // Two steps again: room for the header, then room for the block it announces. If either is
        // lacking, the rest of the file from the marker on becomes the tail and the walk ends.
        if (left < kHeaderSize || left < kHeaderSize + LoadLe16(header + offsetof(TArchiveEntryHeader, DataSize))) {
            contents.tail.assign(file.begin() + std::ptrdiff_t(at), file.end());
            break;
        }
        const int maxX = LoadLe16(header + offsetof(TArchiveEntryHeader, MaxX));
        const int maxY = LoadLe16(header + offsetof(TArchiveEntryHeader, MaxY));
        const std::size_t dataSize = LoadLe16(header + offsetof(TArchiveEntryHeader, DataSize));
        const std::uint8_t* block = header + kHeaderSize;
        const std::size_t pixels = std::size_t(maxX + 1) * std::size_t(maxY + 1);
        // The block must be long enough for its own header before Width and Height are read from
        // it. For maxima 23 and 47 there are 24 * 48 = 1152 pixels, so DataSize must be 2304 bytes
        // more than the block header.
        const bool wellFormed = dataSize >= kBlockHeaderSize && dataSize == kBlockHeaderSize + 2 * pixels &&
                                LoadLe16(block + offsetof(TImageBlockHeader, Width)) == maxX + 1 &&
                                LoadLe16(block + offsetof(TImageBlockHeader, Height)) == maxY + 1;
        if (wellFormed) {
            entry.kind = ArchiveEntry::Kind::Image;
            entry.width = maxX + 1;
            entry.height = maxY + 1;
            entry.pixels.resize(pixels);
            for (std::size_t i = 0; i < pixels; ++i)
                entry.pixels[i] = LoadLe16(block + kBlockHeaderSize + 2 * i);
        } else {
            entry.kind = ArchiveEntry::Kind::Raw;
            // Starts after the marker, which EncodeArchive adds again.
            entry.bytes.assign(header, block + dataSize);
        }
        contents.entries.push_back(std::move(entry));
        // Marker, header and announced block; the check on the bytes left keeps this within the
        // file.
        at += 1 + kHeaderSize + dataSize;
    }
    return contents;
}

std::vector<std::uint8_t> EncodeArchive(const ArchiveContents& contents)
{
    std::vector<std::uint8_t> out;
    for (const ArchiveEntry& entry : contents.entries) {
        switch (entry.kind) {
        case ArchiveEntry::Kind::Empty:
            out.push_back(entry.marker);
            break;
        case ArchiveEntry::Kind::Raw:
            out.push_back(kArchiveImageMarker);
            out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
            break;
        case ArchiveEntry::Kind::Image:
            out.push_back(kArchiveImageMarker);
            // The header stores the highest coordinates, hence one less than each side;
            // ParseArchive adds it back.
            AppendLe16(out, std::uint32_t(entry.width - 1));
            AppendLe16(out, std::uint32_t(entry.height - 1));
            // The size is written as 16 bits, so an image may hold at most MaxArchivePixels()
            // pixels; ManifestReader checks this before building the entry.
            AppendLe16(out, std::uint32_t(kBlockHeaderSize + 2 * entry.pixels.size()));
            AppendLe16(out, std::uint32_t(entry.width));
            AppendLe16(out, std::uint32_t(entry.height));
            for (std::uint16_t p : entry.pixels)
                AppendLe16(out, p);
            break;
        }
    }
    // Has to come last: ParseArchive stops at a cut-off entry, so entries written after it would
    // not be found as such.
    out.insert(out.end(), contents.tail.begin(), contents.tail.end());
    return out;
}

} // namespace orvotool
