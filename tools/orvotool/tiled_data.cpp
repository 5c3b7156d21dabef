// Decoding layer data and hidden bytes; every length is checked against what the map's size
// allows before anything is allocated.
#include "tiled_data.h"

#include "commands.h"

#include <zlib.h>
#include <zstd.h>

#include <array>
#include <cstring>

namespace orvotool {

namespace {

// A character's position is its 6-bit value; the encoder indexes this string and the decoder's
// table is built from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The alphabet turned round: 'A' gives 0, '/' gives 63, and a byte outside the alphabet gives -1.
// That includes '=' and white space, which DecodeBase64 must therefore handle before it looks a
// character up.
constexpr std::array<int, 256> BuildDecodeTable()
{
    std::array<int, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[std::size_t(std::uint8_t(kAlphabet[i]))] = i;
    return table;
}
constexpr auto kDecode = BuildDecodeTable();

bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Puts each cell together from four bytes, lowest first, whatever the byte order of the machine:
// 01 00 00 80 becomes 0x80000001. The size check comes first, as the loop reads 4 * count bytes.
std::vector<std::uint32_t> GidsFromBytes(const std::vector<std::uint8_t>& bytes, std::size_t count,
                                         const std::string& where)
{
    if (bytes.size() != count * 4)
        throw ToolError(where + ": the data holds " + std::to_string(bytes.size() / 4) + " cells, not " +
                        std::to_string(count));
    std::vector<std::uint32_t> gids(count);
    for (std::size_t i = 0; i < count; ++i)
        gids[i] = std::uint32_t(bytes[4 * i]) | std::uint32_t(bytes[4 * i + 1]) << 8 |
                  std::uint32_t(bytes[4 * i + 2]) << 16 | std::uint32_t(bytes[4 * i + 3]) << 24;
    return gids;
}

std::vector<std::uint8_t> Unzstd(const std::vector<std::uint8_t>& bytes, std::size_t expected, const std::string& where)
{
    ZSTD_DCtx* context = ZSTD_createDCtx();
    if (!context)
        throw ToolError(where + ": out of memory for zstd");
    // One byte more than expected: data that is too long fills it and fails the size check below,
    // while the output can never grow past it.
    std::vector<std::uint8_t> out(expected + 1);
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    // Zstd returns 0 when a frame is complete and fully written out; starting at 1 lets the loop
    // run the first time.
    std::size_t result = 1;
    while (result != 0 && output.pos < output.size) {
        const std::size_t before = in.pos + output.pos;
        result = ZSTD_decompressStream(context, &output, &in);
        if (ZSTD_isError(result)) {
            const std::string what = ZSTD_getErrorName(result);
            ZSTD_freeDCtx(context);
            throw ToolError(where + ": malformed zstd data (" + what + ")");
        }
        // A call that neither reads nor writes anything means the input has run out in the middle
        // of a frame. Without this the loop would never end; `result` is still not 0, so the check
        // below throws.
        if (in.pos + output.pos == before)
            break;
    }
    ZSTD_freeDCtx(context);
    if (result != 0 || output.pos != expected)
        throw ToolError(where + ": the zstd data is cut short or does not hold the map's cells");
    out.resize(expected);
    return out;
}

} // namespace

// Collects 6 bits a character and gives out a byte whenever 8 are there; older bits fall off the
// top of `buffer` harmlessly. "TWE=" gives 77 with 4 bits left, then 97 with 2 left, which must be
// zero and match one '='. Four leftover bits go with two. Text with no padding at all is accepted
// too.
std::vector<std::uint8_t> DecodeBase64(std::string_view text, const std::string& where)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0, padding = 0;
    for (char c : text) {
        if (IsSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = kDecode[std::size_t(std::uint8_t(c))];
        // Once a '=' has been seen, only more of them or white space may follow.
        if (value < 0 || padding > 0)
            throw ToolError(where + ": malformed base64");
        buffer = buffer << 6 | std::uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(std::uint8_t(buffer >> bits));
        }
    }
    // Leftover bits must be the zero fill of a final partial group, closed by its padding.
    if (bits >= 6 || (buffer & ((1u << bits) - 1)) != 0 || padding > 2 || (padding > 0 && padding != bits / 2))
        throw ToolError(where + ": malformed base64");
    return out;
}

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes of the last group count as zero and their characters become '='. A single
        // byte 77 gives 19 and 16, so "TQ==".
        const std::uint32_t n = std::uint32_t(bytes[i]) << 16 |
                                (i + 1 < bytes.size() ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t(bytes[i + 2]) : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& bytes, bool gzip, std::size_t expected,
                                  const std::string& where)
{
    const std::string kind = gzip ? "gzip" : "zlib";
    // zlib counts its buffers in 32 bits. The output has one byte more than `expected`, so
    // `expected` itself must stay below the largest value.
    if (bytes.size() >= UINT32_MAX || expected >= UINT32_MAX)
        throw ToolError(where + ": the " + kind + " data is too large");
    z_stream stream{};
    // 15 is the largest window, which can read data made with any smaller one; adding 16 makes
    // zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK)
        throw ToolError(where + ": " + kind + " cannot start");
    // One byte of room past the expected end tells data that is too long from data that fits.
    std::vector<std::uint8_t> out(expected + 1);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    // One call is enough, since all the input and all the room are there. Z_STREAM_END comes back
    // only when the stream is complete and its checksum agrees.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    // Freed before the results are judged, so the errors below leak nothing; `produced` was
    // already worked out from the stream.
    inflateEnd(&stream);
    if (result == Z_DATA_ERROR || result == Z_NEED_DICT)
        throw ToolError(where + ": malformed " + kind + " data");
    if (result != Z_STREAM_END || produced != expected)
        throw ToolError(where + ": the " + kind + " data is cut short or does not hold the expected " +
                        std::to_string(expected) + " bytes");
    out.resize(expected);
    return out;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& bytes, bool gzip)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ToolError("zlib: compression cannot start");
    // deflateBound gives the most a single Z_FINISH call can need with these settings, so the
    // output is made once and cut to size afterwards.
    std::vector<std::uint8_t> out(deflateBound(&stream, uLong(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw ToolError("zlib: compression failed");
    return out;
}

std::vector<std::uint8_t> CompressZstd(const std::vector<std::uint8_t>& bytes)
{
    // With this much room the compression cannot fail for lack of space.
    std::vector<std::uint8_t> out(ZSTD_compressBound(bytes.size()));
    const std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 19);
    if (ZSTD_isError(size))
        throw ToolError(std::string("zstd: ") + ZSTD_getErrorName(size));
    out.resize(size);
    return out;
}

// Reads numbers separated by commas, with white space allowed around each. An empty cell, as in
// "1,,2", is refused because no digit is found, but a comma after the last number is accepted. The
// cells must come to exactly `count`.
std::vector<std::uint32_t> DecodeCsvGids(std::string_view text, std::size_t count, const std::string& where)
{
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
    };
    skipSpace();
    while (i < text.size()) {
        std::uint64_t value = 0;
        const std::size_t start = i;
        // Stops as soon as the value passes 32 bits, so the 64-bit sum cannot overflow however
        // many digits follow. 4294967296 ends the loop after its tenth digit and is refused below.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= UINT32_MAX)
            value = value * 10 + std::uint64_t(text[i++] - '0');
        if (i == start || value > UINT32_MAX)
            throw ToolError(where + ": malformed CSV near character " + std::to_string(start));
        // Checked before the cell is added, so overlong text never makes the list larger than
        // `count`.
        if (gids.size() == count)
            throw ToolError(where + ": the CSV data holds more than " + std::to_string(count) + " cells");
        gids.push_back(std::uint32_t(value));
        skipSpace();
        if (i < text.size()) {
            if (text[i] != ',')
                throw ToolError(where + ": malformed CSV near character " + std::to_string(i));
            ++i;
            skipSpace();
        }
    }
    if (gids.size() != count)
        throw ToolError(where + ": the CSV data holds " + std::to_string(gids.size()) + " cells, not " +
                        std::to_string(count));
    return gids;
}

std::vector<std::uint32_t> DecodeBase64Gids(std::string_view text, std::string_view compression, std::size_t count,
                                            const std::string& where)
{
    // The decoded bytes are unpacked in place of themselves. An empty `compression` leaves them as
    // they are, and GidsFromBytes then checks their length; for packed data, count * 4 limits how
    // much is unpacked.
    std::vector<std::uint8_t> bytes = DecodeBase64(text, where);
    if (compression == "zlib" || compression == "gzip")
        bytes = Inflate(bytes, compression == "gzip", count * 4, where);
    else if (compression == "zstd")
        bytes = Unzstd(bytes, count * 4, where);
    else if (!compression.empty())
        throw ToolError(where + ": unknown compression \"" + std::string(compression) + "\"");
    return GidsFromBytes(bytes, count, where);
}

} // namespace orvotool
