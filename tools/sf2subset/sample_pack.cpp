// Codes the sample points by their second difference and gzips the soundfont around them.
#include "sample_pack.h"

#include "files/byte_order.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace sf2subset {
namespace {

// Turns a soundfont into its packed form and back. Packing writes the font as an ordinary file,
// replaces the sample points in place with prediction residuals split into low and high bytes,
// changes the form type and gzips the result; unpacking undoes these steps in reverse. The coded
// block is as long as the original, so chunk sizes and offsets stay valid, and SampleChunk finds
// the block in both directions.
constexpr std::size_t kFormType = 8; // where "sfbk" stands in the RIFF header

// Where the smpl chunk's body lies in a written soundfont, and how long it is.
std::pair<std::size_t, std::size_t> SampleChunk(const std::vector<std::uint8_t>& file)
{
    // The writer puts INFO first and sdta after it, smpl first in sdta.
    const std::size_t info = 12;
    // Skips the 12 bytes of the RIFF header, then the INFO list's 8-byte header and its body. The
    // sdta list has 12 bytes of its own, id, size and type, before its first chunk.
    const std::size_t sdta = info + 8 + orvo_files::LoadLe32(file.data() + info + 4);
    const std::size_t smpl = sdta + 12;
    if (file.size() < smpl + 8 || std::memcmp(file.data() + sdta + 8, "sdta", 4) != 0 ||
        std::memcmp(file.data() + smpl, "smpl", 4) != 0)
        throw FormatError("no sample chunk where the pack has it");
    const std::size_t size = orvo_files::LoadLe32(file.data() + smpl + 4);
    // Subtracting cannot wrap, because the check above established that the file reaches smpl + 8.
    if (file.size() - (smpl + 8) < size)
        throw FormatError("the sample chunk runs past the end");
    return {smpl + 8, size};
}

// Continues the line through the last two points: after 7 and then 10 it expects 13. The cast
// wraps modulo 2^16, which lets the residual be undone exactly even when the guess leaves the
// 16-bit range.
std::uint16_t Prediction(std::uint16_t a, std::uint16_t b)
{
    return std::uint16_t(2 * a - b);
}

std::vector<std::uint8_t> Gzip(const std::vector<std::uint8_t>& bytes)
{
    z_stream z{};
    // 15 bits of window plus 16: a gzip header and trailer, as a browser's DecompressionStream takes.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw FormatError("zlib would not start");
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete the stream.
    std::vector<std::uint8_t> out(deflateBound(&z, uLong(bytes.size())));
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw FormatError("zlib could not pack the soundfont");
    return out;
}

std::vector<std::uint8_t> Gunzip(const std::vector<std::uint8_t>& bytes)
{
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        throw FormatError("zlib would not start");
    std::vector<std::uint8_t> out;
    std::uint8_t block[1 << 16];
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    int result = Z_OK;
    // Each pass appends what inflate produced, including the last one. A stream cut short ends the
    // loop with an error code when inflate can make no more progress, and is then refused below.
    while (result == Z_OK) {
        z.next_out = block;
        z.avail_out = sizeof block;
        result = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), block, block + (sizeof block - z.avail_out));
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        throw FormatError("not a whole gzip stream");
    return out;
}

} // namespace

std::vector<std::uint8_t> PackSoundFont(const SoundFont& font)
{
    std::vector<std::uint8_t> file = WriteSoundFont(font);
    auto [at, size] = SampleChunk(file);
    const std::size_t points = size / 2;
    std::uint16_t a = 0, b = 0; // the two points before
    std::vector<std::uint8_t> coded(size);
    for (std::size_t i = 0; i < points; ++i) {
        const std::uint16_t x = orvo_files::LoadLe16(file.data() + at + 2 * i);
        // Points 100, 103, 105 leave 100, then 103 - 200 = -97, then 105 - 106 = -1, stored modulo
        // 2^16 as 100, 65439 and 65535.
        const auto left = std::uint16_t(x - Prediction(a, b));
        coded[i] = std::uint8_t(left);
        coded[points + i] = std::uint8_t(left >> 8);
        b = a;
        a = x;
    }
    std::copy(coded.begin(), coded.end(), file.begin() + std::ptrdiff_t(at));
    std::memcpy(file.data() + kFormType, "sfpk", 4);
    return Gzip(file);
}

std::vector<std::uint8_t> UnpackSoundFont(const std::vector<std::uint8_t>& pack)
{
    std::vector<std::uint8_t> file = Gunzip(pack);
    if (file.size() < 12 || std::memcmp(file.data() + kFormType, "sfpk", 4) != 0)
        throw FormatError("not a packed soundfont");
    auto [at, size] = SampleChunk(file);
    const std::size_t points = size / 2;
    // A copy, because the loop writes decoded points over the same bytes it would otherwise still
    // have to read.
    const std::vector<std::uint8_t> coded(file.begin() + std::ptrdiff_t(at),
                                          file.begin() + std::ptrdiff_t(at + 2 * points));
    std::uint16_t a = 0, b = 0;
    for (std::size_t i = 0; i < points; ++i) {
        // Must use the same Prediction and the same zero start as the packer; a difference in one
        // point would carry into all later ones.
        const auto x = std::uint16_t(Prediction(a, b) + (coded[i] | coded[points + i] << 8));
        orvo_files::StoreLe16(file.data() + at + 2 * i, x);
        b = a;
        a = x;
    }
    std::memcpy(file.data() + kFormType, "sfbk", 4);
    return file;
}

} // namespace sf2subset
