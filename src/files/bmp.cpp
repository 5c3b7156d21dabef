// Windows bitmaps: the file header, a 40-byte info header, the masks and colour table, padded
// rows. One writer for every layout; the common 8-bit and 24-bit pictures skip the per-pixel
// words of the general form.
#include "files/image.h"

#include "files/byte_order.h"

#include <algorithm>

namespace orvo_image {

namespace {

using orvo_files::AppendLe16;
using orvo_files::AppendLe32;

// `appendRow(y, out)` appends picture row y (top first) without its padding.
template <class RowAppender>
std::vector<std::uint8_t> Write(int width, int height, const BmpLayout& layout, const std::uint32_t* palette,
                                std::size_t colours, RowAppender appendRow)
{
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 words, so 16 bytes. The product is taken in 64 bits so a wide row cannot overflow an
    // int.
    const std::size_t stride = std::size_t((std::int64_t(width) * layout.bitCount + 31) / 32 * 4);
    // Everything between the 40-byte header and the pixels: with 256 colours and no masks that is
    // 1024 bytes, which puts the pixels at offset 1078.
    const std::uint32_t tableBytes = std::uint32_t(4 * colours + (layout.bitfields ? 12 : 0));
    const std::uint32_t offset = 14 + 40 + tableBytes;
    const std::uint32_t pixelBytes = std::uint32_t(stride * std::size_t(height));
    std::vector<std::uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    AppendLe32(out, offset + pixelBytes);
    AppendLe32(out, 0);
    AppendLe32(out, offset);
    AppendLe32(out, 40);
    AppendLe32(out, std::uint32_t(width));
    // A negative height marks rows stored top first.
    AppendLe32(out, std::uint32_t(layout.topDown ? -height : height));
    AppendLe16(out, 1);
    AppendLe16(out, std::uint32_t(layout.bitCount));
    AppendLe32(out, layout.bitfields ? 3 : 0); // BI_BITFIELDS or uncompressed
    AppendLe32(out, pixelBytes);
    AppendLe32(out, 2835); // 72 dots an inch
    AppendLe32(out, 2835);
    // For depths up to 8 bits a reader takes zero as a full table of 1 << bitCount entries, as
    // BmpHeaderFacts::TableEntries does.
    AppendLe32(out, layout.countColours ? std::uint32_t(colours) : 0);
    AppendLe32(out, 0);
    // The masks must come straight after the 40-byte header and before the colour table, because
    // ReadBmpHeaderFacts loads them from there.
    if (layout.bitfields)
        for (std::uint32_t mask : layout.masks)
            AppendLe32(out, mask);
    // Stored blue, green, red, reserved: 0x00RRGGBB written little-endian.
    for (std::size_t i = 0; i < colours; ++i)
        AppendLe32(out, palette[i]);
    // `i` counts rows in file order: a bottom-up picture of height 3 asks for picture rows 2, 1,
    // 0.
    for (int i = 0; i < height; ++i) {
        const std::size_t start = out.size();
        appendRow(layout.topDown ? i : height - 1 - i, out);
        // Fills the row with zeros up to the stride; 5 pixels at 24 bits append 15 bytes and get
        // one more.
        out.resize(start + stride, 0);
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image)
{
    // The upper bound keeps the copy below inside `table`; the lower one means at least one entry
    // is written.
    const int colours = std::clamp(image.colours, 1, 256);
    std::array<std::uint32_t, 256> table{};
    // Clears the top byte, which lands in the entry's reserved byte.
    for (int i = 0; i < colours; ++i)
        table[std::size_t(i)] = image.palette[std::size_t(i)] & 0xFFFFFF;
    return Write(image.width, image.height, BmpLayout{}, table.data(), std::size_t(colours),
                 [&](int y, std::vector<std::uint8_t>& out) {
                     const auto* row = image.indices.data() + std::size_t(y) * std::size_t(image.width);
                     out.insert(out.end(), row, row + image.width);
                 });
}

// Alpha is dropped, and with neither table nor masks the pixels start at byte 54.
std::vector<std::uint8_t> EncodeBmp24(const RgbaImage& image)
{
    BmpLayout layout;
    layout.bitCount = 24;
    return Write(image.width, image.height, layout, nullptr, 0, [&](int y, std::vector<std::uint8_t>& out) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.At(x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
    });
}

// `pixels` holds one word per pixel, top row first: an index or a colour already packed for the
// depth. Bad arguments throw ImageError before any output is built.
std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::vector<std::uint32_t>& pixels,
                                    const std::vector<std::uint32_t>& palette, const BmpLayout& layout)
{
    const int bits = layout.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw ImageError("cannot encode a bitmap of " + std::to_string(bits) + " bits a pixel");
    // The signs are tested first, since a negative size cast to std::size_t would become huge.
    if (width < 0 || height < 0 || pixels.size() != std::size_t(width) * std::size_t(height))
        throw ImageError("cannot encode a bitmap: the pixels do not fill " + std::to_string(width) + " x " +
                         std::to_string(height));
    return Write(width, height, layout, palette.data(), palette.size(), [&](int y, std::vector<std::uint8_t>& out) {
        const std::uint32_t* in = pixels.data() + std::size_t(y) * std::size_t(width);
        if (bits < 8) {
            // Leftmost pixel in the byte's high bits.
            const std::uint32_t mask = (1u << bits) - 1;
            // Bits of `byte` already filled. At 4 bits, pixels 0xA and 0x3 are shifted by 4 and 0
            // and make 0xA3.
            int used = 0;
            std::uint8_t byte = 0;
            for (int x = 0; x < width; ++x) {
                // Without the mask, bits above the depth would spill into the pixel to the left.
                byte |= std::uint8_t((in[x] & mask) << (8 - bits - used));
                used += bits;
                if (used == 8) {
                    out.push_back(byte);
                    byte = 0;
                    used = 0;
                }
            }
            // A row may end inside a byte: 10 pixels at 1 bit leave two in the high bits of a
            // second byte, the rest zero.
            if (used)
                out.push_back(byte);
            return;
        }
        // Low byte first, so 0x00RRGGBB at 24 bits goes out as blue, green, red; bytes above the
        // depth are dropped.
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < bits / 8; ++b)
                out.push_back(std::uint8_t(in[x] >> (8 * b)));
    });
}

} // namespace orvo_image
