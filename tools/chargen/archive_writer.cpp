// Writes archive entries; a 16-bit DataSize bounds each image block to 65535 bytes.
#include "archive_writer.h"

#include <stdexcept>

namespace chargen {

namespace {

// Serialises frames into one flat byte vector. EncodeArchive walks the entries in order and
// appends an image block or a lone marker byte for each, so position in the input is position in
// the archive. Multi-byte values pass through Append16, low byte first; it drops bits above the
// sixteenth, so callers must bound their values.
void Append16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t(value >> 8 & 0xFF));
}

} // namespace

std::vector<std::uint16_t> Encode565(const Frame& frame)
{
    std::vector<std::uint16_t> pixels;
    pixels.reserve(std::size_t(frame.Width()) * frame.Height());
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            pixels.push_back(frame.Opaque(x, y) ? To565(frame.ColourAt(x, y)) : kTransparent565);
    return pixels;
}

void AppendImageEntry(std::vector<std::uint8_t>& out, const Frame& frame)
{
    const std::uint32_t w = std::uint32_t(frame.Width()), h = std::uint32_t(frame.Height());
    const std::uint32_t dataSize = 4 + 2 * w * h;
    // Tested before the first byte is appended, so a rejected frame leaves out unchanged. 32765
    // pixels give 65534 and pass; 32766 give 65536 and throw. A zero side would wrap w - 1 or h -
    // 1.
    if (w == 0 || h == 0 || dataSize > 0xFFFF)
        throw std::length_error("archive image block does not fit a 16-bit size");
    out.push_back(kImageMarker);
    Append16(out, w - 1);
    Append16(out, h - 1);
    Append16(out, dataSize);
    Append16(out, w);
    Append16(out, h);
    for (std::uint16_t p : Encode565(frame))
        Append16(out, p);
}

void AppendEmptyEntry(std::vector<std::uint8_t>& out)
{
    out.push_back(kEmptyMarker);
}

std::vector<std::uint8_t> EncodeArchive(const std::vector<std::optional<Frame>>& entries)
{
    std::vector<std::uint8_t> out;
    for (const auto& entry : entries) {
        if (entry)
            AppendImageEntry(out, *entry);
        else
            AppendEmptyEntry(out);
    }
    return out;
}

} // namespace chargen
