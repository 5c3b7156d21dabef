// Encoding the 24-bit bitmap file byte by byte, so the output is the same on every machine.
#include "bmp_file.h"

#include <fstream>

namespace effectgen {
namespace {

// Builds a complete bitmap in memory and leaves storing it as a separate step. EncodeBmp24 sends
// the multi-byte header fields through Put32 and Put16, which split values with shifts, low byte
// first, so the host's byte order never shows. It then appends the pixel rows, and WriteBytes puts
// finished bytes on disk.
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

} // namespace

std::vector<std::uint8_t> EncodeBmp24(const Picture& picture)
{
    constexpr std::uint32_t kHeaders = 14 + 40;
    // Adding 3 and clearing the low two bits rounds up to a multiple of four: a width of 5 needs
    // 15 bytes and is stored as 16.
    const std::uint32_t rowBytes = (std::uint32_t(picture.width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * std::uint32_t(picture.height);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaders + imageBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + imageBytes);
    Put32(out, 0);
    Put32(out, kHeaders);
    // Info header.
    Put32(out, 40);
    Put32(out, std::uint32_t(picture.width));
    Put32(out, std::uint32_t(picture.height)); // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Row 0 of the picture is the top, so walking up from the last row matches the positive height
    // in the header.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& p = picture.At(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (std::uint32_t pad = std::uint32_t(picture.width) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace effectgen
