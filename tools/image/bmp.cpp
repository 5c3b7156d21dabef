// Windows bitmaps: the file header, a 40-byte info header, the colour table, padded rows
// bottom-up.
#include "image/image.h"

#include <algorithm>

namespace orvo_image {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Reserves room for the whole file but returns only the first 54 bytes. The caller must append
// exactly `colours` palette entries and then the padded rows, or the sizes and offset written here
// are wrong.
std::vector<std::uint8_t> Headers(int width, int height, int bitCount, int colours)
{
    // Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, giving 16 bytes.
    const std::uint32_t stride = std::uint32_t((width * bitCount + 31) / 32 * 4);
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(colours);
    const std::uint32_t pixels = stride * std::uint32_t(height);
    std::vector<std::uint8_t> out;
    out.reserve(offset + pixels);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + pixels);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, std::uint32_t(width));
    // A positive height means the bottom row comes first, which is why both encoders loop from the
    // last row up.
    Put32(out, std::uint32_t(height));
    Put16(out, 1);
    Put16(out, std::uint32_t(bitCount));
    Put32(out, 0); // uncompressed
    Put32(out, pixels);
    Put32(out, 2835); // 72 dots an inch
    Put32(out, 2835);
    Put32(out, std::uint32_t(colours));
    Put32(out, 0);
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image)
{
    // At least one entry, because a count of 0 in the header would stand for the full 256.
    const int colours = std::clamp(image.colours, 1, 256);
    std::vector<std::uint8_t> out = Headers(image.width, image.height, 8, colours);
    for (int i = 0; i < colours; ++i)
        Put32(out, image.palette[std::size_t(i)] & 0xFFFFFF);
    const std::size_t padding = std::size_t((4 - image.width % 4) % 4);
    for (int y = image.height - 1; y >= 0; --y) {
        const auto* row = image.indices.data() + std::size_t(y) * std::size_t(image.width);
        out.insert(out.end(), row, row + image.width);
        out.insert(out.end(), padding, 0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp24(const RgbaImage& image)
{
    std::vector<std::uint8_t> out = Headers(image.width, image.height, 24, 0);
    // Must agree with the stride in Headers: width 5 has 15 bytes and needs 1 more. The outer
    // remainder turns 4 into 0 for rows that already fit.
    const std::size_t padding = std::size_t((4 - image.width * 3 % 4) % 4);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.At(x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

} // namespace orvo_image
