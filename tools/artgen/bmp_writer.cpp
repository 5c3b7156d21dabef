// Bitmap encoding: file header, BITMAPINFOHEADER, optional colour table, padded rows bottom-up.
#include "bmp_writer.h"

#include <fstream>
#include <stdexcept>

namespace artgen {
namespace {

// Builds a whole bitmap as bytes in memory; writing it to disk is a separate step. Both encoders
// call PutHeaders first and must then append exactly what it announced: the colour table if there
// is one, then the rows from the bottom up, padded to RowStride. Put16 and Put32 emit the low byte
// first whatever the machine's own byte order, as the format requires.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Rounds a row up to whole 32-bit words and returns bytes. Five pixels of 24 bits are 120 bits:
// (120 + 31) / 32 = 4 words, so 16 bytes with one of padding.
std::uint32_t RowStride(int width, int bitsPerPixel)
{
    return ((std::uint32_t(width) * bitsPerPixel + 31) / 32) * 4;
}

void PutHeaders(std::vector<std::uint8_t>& out, int width, int height, int bitsPerPixel, std::uint32_t paletteEntries)
{
    // The pixels start after the colour table, at four bytes an entry: 14 + 40 + 1024 = 1078 for
    // 256 entries, 54 without a table.
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4;
    const std::uint32_t imageSize = RowStride(width, bitsPerPixel) * std::uint32_t(height);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeaderSize);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height)); // positive height: rows stored bottom-up
    Put16(out, 1);
    Put16(out, std::uint32_t(bitsPerPixel));
    Put32(out, 0); // no compression
    Put32(out, imageSize);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, paletteEntries);
    Put32(out, 0);
}

} // namespace

std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image, const std::array<Rgb, 256>& palette)
{
    std::vector<std::uint8_t> out;
    PutHeaders(out, image.Width(), image.Height(), 8, 256);
    for (const Rgb& c : palette) {
        out.push_back(c.B);
        out.push_back(c.G);
        out.push_back(c.R);
        out.push_back(0);
    }
    const std::uint32_t stride = RowStride(image.Width(), 8);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x)
            out.push_back(image.At(x, y));
        // Starts where the pixel bytes end, so a width that is a multiple of four gets no padding.
        for (std::uint32_t pad = image.Width(); pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeRgbBmp(const RgbImage& image)
{
    std::vector<std::uint8_t> out;
    PutHeaders(out, image.Width(), image.Height(), 24, 0);
    const std::uint32_t stride = RowStride(image.Width(), 24);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.At(x, y);
            out.push_back(c.B);
            out.push_back(c.G);
            out.push_back(c.R);
        }
        for (std::uint32_t pad = std::uint32_t(image.Width()) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Without binary mode, Windows would expand bytes of value 10 into two and shift what follows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("cannot open " + path + " for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace artgen
