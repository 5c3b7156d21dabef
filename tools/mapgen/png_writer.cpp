// PNG encoding: 8-bit RGB, no interlace, every scanline unfiltered, one zlib stream in one IDAT chunk.
#include "png_writer.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace mapgen {
namespace {

// Builds a PNG in memory from an RGB image and writes it to disk. EncodePng lays the pixels out as
// raw scanlines, compresses them whole, then lets PutChunk frame header, pixels and end marker in
// that order. PutChunk relies on Put32 for the high-byte-first integers that PNG requires, so 258
// becomes 0, 0, 1, 2. WritePng encodes before it opens the file, so a compression failure leaves
// an existing picture untouched.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, so the empty IEND chunk stores 0 yet still takes 12 bytes.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // An offset rather than a pointer, because the inserts below may reallocate the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    Put32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> EncodePng(const artgen::RgbImage& image)
{
    // One filter byte precedes the pixels of each row: a width of 800 gives 2401 bytes.
    const std::size_t rowBytes = 1 + 3 * std::size_t(image.Width());
    std::vector<std::uint8_t> raw(rowBytes * std::size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        std::uint8_t* row = raw.data() + rowBytes * std::size_t(y);
        row[0] = 0; // filter type: none
        for (int x = 0; x < image.Width(); ++x) {
            const artgen::Rgb c = image.At(x, y);
            row[1 + 3 * x] = c.R;
            row[2 + 3 * x] = c.G;
            row[3 + 3 * x] = c.B;
        }
    }
    // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the bytes
    // really used, hence the trim afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("cannot compress the preview");
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(image.Width()));
    Put32(header, static_cast<std::uint32_t>(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, adaptive filters, no interlace

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

void WritePng(const std::string& path, const artgen::RgbImage& image)
{
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the test below also catches an error that shows up only
    // then.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace mapgen
