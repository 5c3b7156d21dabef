// Test helper: BMP files field by field, and run-length streams op by op.
#include "support/bmp_raw.h"

#include "files/byte_order.h"

namespace fixture {

using orvo_files::AppendLe16;
using orvo_files::AppendLe32;

// Appends the fields in file order, unpadded and unchecked: the caller supplies `pixels` already
// padded or run-length coded, and `headerSize` must be 12 or at least 40.
std::vector<std::uint8_t> RawBmpFile::Encode() const
{
    const bool core = headerSize == 12;
    const std::uint32_t entry = core ? 3 : 4;
    // A 40-byte header with two colours puts the pixels at 14 + 40 + 8 = 62, a core header at 14 +
    // 12 + 6 = 32. The real palette size counts here even when `countColours` is false.
    const std::uint32_t offset = 14 + headerSize + entry * std::uint32_t(palette.size());
    std::vector<std::uint8_t> out = {'B', 'M'};
    AppendLe32(out, offset + std::uint32_t(pixels.size()));
    AppendLe32(out, 0);
    AppendLe32(out, offset);
    AppendLe32(out, headerSize);
    if (core) {
        AppendLe16(out, std::uint32_t(width));
        AppendLe16(out, std::uint32_t(height));
        AppendLe16(out, 1);
        AppendLe16(out, bitCount);
    } else {
        AppendLe32(out, std::uint32_t(width));
        AppendLe32(out, std::uint32_t(height));
        AppendLe16(out, 1);
        AppendLe16(out, bitCount);
        AppendLe32(out, compression);
        AppendLe32(out, std::uint32_t(pixels.size()));
        AppendLe32(out, 2835);
        AppendLe32(out, 2835);
        AppendLe32(out, countColours ? std::uint32_t(palette.size()) : 0);
        AppendLe32(out, 0);
        // 54 bytes are written by now, so this only adds zeros for a header longer than 40.
        out.resize(14 + headerSize, 0);
    }
    for (std::uint32_t colour : palette) {
        out.push_back(std::uint8_t(colour));
        out.push_back(std::uint8_t(colour >> 8));
        out.push_back(std::uint8_t(colour >> 16));
        if (!core)
            out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

RunLengthStream& RunLengthStream::Run(int count, std::uint8_t value)
{
    // `count` must be 1 to 255: a zero first byte is the escape that opens the other ops.
    bytes_.push_back(std::uint8_t(count));
    bytes_.push_back(value);
    return *this;
}

RunLengthStream& RunLengthStream::Literal(const std::vector<std::uint8_t>& indices)
{
    bytes_.push_back(0);
    // Counts indices, not bytes, at 4 bits too. After the escape, 0, 1 and 2 mean end of line, end
    // of bitmap and delta, hence three or more.
    bytes_.push_back(std::uint8_t(indices.size()));
    std::size_t written = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (!fourBits_) {
            bytes_.push_back(indices[i]);
            ++written;
        } else if (i % 2 == 0) {
            // The first index of a pair takes the high nibble: {1, 2, 3} becomes 0x12 0x30.
            bytes_.push_back(std::uint8_t(indices[i] << 4));
            ++written;
        } else {
            bytes_.back() |= std::uint8_t(indices[i] & 0x0F);
        }
    }
    // Five indices at 4 bits fill three bytes, so one zero follows.
    if (written % 2)
        bytes_.push_back(0);
    return *this;
}

RunLengthStream& RunLengthStream::EndOfLine()
{
    bytes_.insert(bytes_.end(), {0, 0});
    return *this;
}

RunLengthStream& RunLengthStream::Delta(int right, int up)
{
    bytes_.insert(bytes_.end(), {0, 2, std::uint8_t(right), std::uint8_t(up)});
    return *this;
}

RunLengthStream& RunLengthStream::EndOfBitmap()
{
    bytes_.insert(bytes_.end(), {0, 1});
    return *this;
}

} // namespace fixture
