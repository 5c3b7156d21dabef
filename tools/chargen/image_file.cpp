// PNG with stored deflate blocks needs no compression library; viewers read it all the same.
#include "image_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace chargen {

namespace {

// Turns a Picture into PNG or BMP bytes in memory and writes them to disk. EncodePng lays the
// pixels out as rows, wraps them with StoredZlib and frames each part with PutChunk, which adds
// the length and checksum. EncodeBmp writes its header fields with PutLittle, then the rows. PNG
// numbers and the zlib checksum are big-endian, BMP fields and deflate lengths little-endian, so
// the two Put helpers cannot stand in for each other.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// Works with the low bit first, as PNG expects, so the register shifts right and the table uses
// the bit-reversed polynomial. Both the all-ones start and the final inversion are part of the
// result a reader compares.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body)
{
    PutBig32(out, std::uint32_t(body.size()));
    // The checksum covers type and body but not the length, so the start is noted after the
    // length. It is an index because the inserts may move the buffer.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks (no compression), up to 65535 bytes each.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw)
{
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so empty input still gets the final block a stream must have. 70000
    // bytes make two blocks: 65535 with flag 0, then 4465 with flag 1.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        PutLittle(z, std::uint32_t(n), 2);
        // Deflate repeats the length with its bits inverted, and a reader checks the pair.
        PutLittle(z, std::uint32_t(~n & 0xFFFF), 2);
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the raw bytes, not the block headers; both sums stay below 65521, so they fit
    // in 16 bits each.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, b << 16 | a);
    return z;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture)
{
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, std::uint32_t(picture.Width()));
    PutBig32(header, std::uint32_t(picture.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    PutChunk(out, "IHDR", header);

    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(picture.Height()) * (1 + 3 * std::size_t(picture.Width())));
    for (int y = 0; y < picture.Height(); ++y) {
        raw.push_back(0); // no row filter
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.At(x, y);
            raw.insert(raw.end(), {c.R, c.G, c.B});
        }
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> EncodeBmp(const Picture& picture)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 41 gives 123 bytes, rounded up to
    // 124.
    const std::uint32_t rowBytes = (3 * std::uint32_t(picture.Width()) + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * std::uint32_t(picture.Height());
    std::vector<std::uint8_t> out{'B', 'M'};
    PutLittle(out, 54 + imageBytes, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, std::uint32_t(picture.Width()), 4);
    PutLittle(out, std::uint32_t(picture.Height()), 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4);
    PutLittle(out, imageBytes, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    // A positive height in the header means the bottom row comes first.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.At(x, y);
            out.insert(out.end(), {c.B, c.G, c.R});
        }
        out.resize(start + rowBytes, 0);
    }
    return out;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also ends up here, since the stream keeps its error state through the write.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void WritePicture(const std::string& path, const Picture& picture)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The length test comes first because size() - 4 would wrap around on a shorter name.
    const bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
    WriteBytes(path, png ? EncodePng(picture) : EncodeBmp(picture));
}

} // namespace chargen
