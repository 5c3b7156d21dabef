// Test helper: writes BMP headers and rows for the loader tests.
#include "support/bmp_bytes.h"

namespace fixture {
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

std::vector<std::uint8_t> EncodeRow(const BmpPicture& p, int y)
{
    std::vector<std::uint8_t> row;
    const std::uint32_t* in = p.pixels.data() + std::size_t(y) * std::size_t(p.width);
    if (p.bitCount < 8) {
        int bit = 0;
        std::uint8_t byte = 0;
        for (int x = 0; x < p.width; ++x) {
            byte |= std::uint8_t(in[x] << (8 - p.bitCount - bit));
            bit += p.bitCount;
            if (bit == 8) {
                row.push_back(byte);
                byte = 0;
                bit = 0;
            }
        }
        if (bit)
            row.push_back(byte);
    } else {
        for (int x = 0; x < p.width; ++x)
            for (int b = 0; b < p.bitCount / 8; ++b)
                row.push_back(std::uint8_t(in[x] >> (8 * b)));
    }
    while (row.size() % 4)
        row.push_back(0);
    return row;
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const BmpPicture& p)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < p.height; ++i) {
        const std::vector<std::uint8_t> row = EncodeRow(p, p.topDown ? i : p.height - 1 - i);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    const std::uint32_t tableBytes = std::uint32_t(p.palette.size() * 4 + (p.bitfields ? 12 : 0));
    const std::uint32_t offset = 14 + 40 + tableBytes;

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + std::uint32_t(pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, std::uint32_t(p.width));
    Put32(out, std::uint32_t(p.topDown ? -p.height : p.height));
    Put16(out, 1);
    Put16(out, std::uint32_t(p.bitCount));
    Put32(out, p.bitfields ? 3 : 0);
    Put32(out, std::uint32_t(pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, p.countColours ? std::uint32_t(p.palette.size()) : 0);
    Put32(out, 0);
    if (p.bitfields)
        for (std::uint32_t mask : p.masks)
            Put32(out, mask);
    for (std::uint32_t rgb : p.palette)
        Put32(out, rgb); // stored blue, green, red, reserved: the little-endian 0x00RRGGBB
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<std::uint8_t> EncodeBitmapResource(const BmpPicture& picture)
{
    std::vector<std::uint8_t> file = EncodeBmp(picture);
    return std::vector<std::uint8_t>(file.begin() + 14, file.end());
}

} // namespace fixture
