// BMP pixels decoded: colour tables, packed indices, run lengths and pixel words of every
// depth, into the rows of the DIB section the game makes of them.
#include "files/bmp_reader.h"

#include "files/byte_order.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace orvo_image {

using namespace bmp;
using orvo_files::ByteReader;
using orvo_files::LoadLe16;
using orvo_files::LoadLe32;

namespace {

constexpr const char* kPastTheTable = "a pixel's colour index is past the colour table";

std::size_t Stride(std::int64_t width, std::uint32_t bitCount)
{
    return std::size_t((width * bitCount + 31) / 32 * 4);
}

DecodedBmp Refused(std::string why)
{
    DecodedBmp picture;
    picture.refusal = std::move(why);
    return picture;
}

void ReadColourTable(std::span<const std::uint8_t> file, const BmpHeaderFacts& facts, DecodedBmp& picture)
{
    const std::uint32_t entries = facts.TableEntries();
    const std::uint32_t size = facts.EntrySize();
    picture.colours = int(entries);
    // Entries the file does not hold stay black; a table so cut short leaves no room for
    // pixels unless the file points its pixels back over its own headers.
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t at = facts.tableOffset + std::uint64_t(i) * size;
        if (at + 3 > file.size())
            break;
        const std::uint8_t* p = file.data() + at;
        picture.palette[i] = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
}

// One colour channel of a pixel word widened or narrowed to 8 bits: narrowing keeps the top
// bits, widening repeats the bits, so full scale stays full scale.
class Channel {
  public:
    explicit Channel(std::uint32_t mask) : mask_(mask), shift_(std::countr_zero(mask)), bits_(std::popcount(mask)) {}

    std::uint32_t Of(std::uint32_t word) const
    {
        const std::uint32_t v = (word & mask_) >> shift_;
        if (bits_ >= 8)
            return v >> (bits_ - 8);
        std::uint32_t wide = v;
        int have = bits_;
        for (; have < 8; have += bits_)
            wide = (wide << bits_) | v;
        return wide >> (have - 8);
    }

  private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
};

// Packed indices of 1, 2 or 4 bits, leftmost pixel in the high bits, widened to a byte each.
bool WidenIndices(const std::uint8_t* in, std::uint8_t* out, int width, std::uint32_t bits, std::uint32_t colours)
{
    const std::uint32_t mask = (1u << bits) - 1;
    const std::uint32_t perByte = 8 / bits;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t slot = std::uint32_t(x) % perByte;
        const std::uint32_t index = (in[std::uint32_t(x) / perByte] >> (8 - bits * (slot + 1))) & mask;
        if (index >= colours)
            return false;
        out[x] = std::uint8_t(index);
    }
    return true;
}

bool IndicesInTable(const std::uint8_t* row, int width, std::uint32_t colours)
{
    if (colours >= 256)
        return true;
    return std::all_of(row, row + width, [&](std::uint8_t index) { return index < colours; });
}

// Uncompressed rows: the header check has already found every row inside the file.
std::string DecodeRows(std::span<const std::uint8_t> file, const BmpHeaderFacts& facts, DecodedBmp& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    const std::size_t inStride = Stride(width, facts.bitCount);
    ByteReader reader(file);
    if (!reader.Skip(facts.pixelOffset))
        return "the file ends before its pixels do";
    const auto area = reader.ReadBytes(inStride * std::size_t(height));
    if (!area)
        return "the file ends before its pixels do";
    const std::uint32_t colours = std::uint32_t(picture.colours);

    // Without masks a 16-bit picture is 5-5-5 (the top bit is nothing) and a 32-bit one
    // x8-r8-g8-b8. The display's own 16-bit layouts stay 16-bit, every other mask widens to
    // 32-bit words.
    const std::array<std::uint32_t, 3> rgb565{0xF800, 0x07E0, 0x001F}, rgb555{0x7C00, 0x03E0, 0x001F};
    const std::array<std::uint32_t, 3> xrgb{0xFF0000, 0x00FF00, 0x0000FF};
    const bool masked = facts.compression == kBitfields;
    const std::array<std::uint32_t, 3> masks = masked ? facts.masks : facts.bitCount == 16 ? rgb555 : xrgb;
    enum class Words { Copy, Keep16, Keep32, Widen } words = Words::Copy;
    if (facts.bitCount == 16)
        words = masks == rgb565 || masks == rgb555 ? Words::Keep16 : Words::Widen;
    else if (facts.bitCount == 32)
        words = masks == xrgb ? Words::Keep32 : Words::Widen;
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const std::uint32_t colourBits = masks[0] | masks[1] | masks[2];

    picture.bitCount = facts.bitCount <= 8 ? 8 : words == Words::Keep16 ? 16 : words == Words::Copy ? 24 : 32;
    if (picture.bitCount > 8)
        picture.masks = picture.bitCount == 16 ? masks : xrgb;
    picture.stride = Stride(width, std::uint32_t(picture.bitCount));
    picture.pixels.assign(picture.stride * std::size_t(height), 0);

    const std::size_t inBytes = facts.bitCount / 8;
    for (int y = 0; y < height; ++y) {
        const std::size_t fileRow = std::size_t(facts.TopDown() ? y : height - 1 - y);
        const std::uint8_t* in = area->data() + fileRow * inStride;
        std::uint8_t* out = picture.pixels.data() + std::size_t(y) * picture.stride;
        if (facts.bitCount < 8) {
            if (!WidenIndices(in, out, width, facts.bitCount, colours))
                return kPastTheTable;
            continue;
        }
        if (facts.bitCount == 8) {
            if (!IndicesInTable(in, width, colours))
                return kPastTheTable;
            std::memcpy(out, in, std::size_t(width));
            continue;
        }
        switch (words) {
        case Words::Copy:
            std::memcpy(out, in, std::size_t(width) * 3);
            break;
        case Words::Keep16:
            for (int x = 0; x < width; ++x)
                orvo_files::StoreLe16(out + 2 * x, LoadLe16(in + 2 * x) & colourBits);
            break;
        case Words::Keep32:
            for (int x = 0; x < width; ++x)
                orvo_files::StoreLe32(out + 4 * x, LoadLe32(in + 4 * x) & 0xFFFFFFu);
            break;
        case Words::Widen:
            for (int x = 0; x < width; ++x) {
                const std::uint32_t word =
                    inBytes == 2 ? LoadLe16(in + 2 * std::size_t(x)) : LoadLe32(in + 4 * std::size_t(x));
                orvo_files::StoreLe32(out + 4 * x, red.Of(word) << 16 | green.Of(word) << 8 | blue.Of(word));
            }
            break;
        }
    }
    return {};
}

// Run-length pictures, rows bottom-up. A run or a cursor move past the end of a row or above
// the top row lands nowhere: its pixels are dropped, never carried onto another row, so a
// stream can neither write outside the picture nor smear a row over its neighbour. Reading
// stops at the end-of-bitmap mark; a stream that ends before it is refused.
class RunLengthDecoder {
  public:
    RunLengthDecoder(DecodedBmp& picture, bool fourBits) : picture_(picture), fourBits_(fourBits) {}

    std::string Decode(ByteReader in)
    {
        constexpr const char* kCutShort = "the run-length pixels end before their end-of-bitmap mark";
        for (;;) {
            std::uint8_t count = 0, value = 0;
            if (!in.Read(count) || !in.Read(value))
                return kCutShort;
            if (count > 0) {
                if (!Run(count, value))
                    return kPastTheTable;
                continue;
            }
            switch (value) {
            case 0: // end of line
                x_ = 0;
                row_ = std::min(row_ + 1, picture_.height);
                break;
            case 1: // end of bitmap
                return {};
            case 2: { // move right and up
                std::uint8_t right = 0, up = 0;
                if (!in.Read(right) || !in.Read(up))
                    return kCutShort;
                x_ = std::min(x_ + right, picture_.width);
                row_ = std::min(row_ + up, picture_.height);
                break;
            }
            default: { // `value` pixels as they are, padded to a 16-bit boundary
                const std::size_t bytes = fourBits_ ? (value + 1u) / 2 : value;
                const auto literal = in.ReadBytes(bytes + bytes % 2);
                if (!literal)
                    return kCutShort;
                for (int i = 0; i < value; ++i) {
                    const std::uint8_t byte = (*literal)[std::size_t(fourBits_ ? i / 2 : i)];
                    if (!Put(fourBits_ ? (i % 2 ? byte & 0x0F : byte >> 4) : byte))
                        return kPastTheTable;
                }
                break;
            }
            }
        }
    }

  private:
    // Stops moving at the row's end, so a stream of any length cannot overflow the column.
    bool Put(std::uint32_t index)
    {
        if (x_ >= picture_.width || row_ >= picture_.height)
            return true;
        if (index >= std::uint32_t(picture_.colours))
            return false;
        Row()[x_++] = std::uint8_t(index);
        return true;
    }

    bool Run(int count, std::uint8_t value)
    {
        if (!fourBits_) {
            if (x_ >= picture_.width || row_ >= picture_.height)
                return true;
            if (value >= picture_.colours)
                return false;
            const int n = std::min(count, picture_.width - x_);
            std::memset(Row() + x_, value, std::size_t(n));
            x_ += n;
            return true;
        }
        for (int i = 0; i < count; ++i)
            if (!Put(i % 2 ? value & 0x0Fu : value >> 4u))
                return false;
        return true;
    }

    std::uint8_t* Row() { return picture_.pixels.data() + std::size_t(picture_.height - 1 - row_) * picture_.stride; }

    DecodedBmp& picture_;
    bool fourBits_;
    int x_ = 0;
    int row_ = 0; // counted from the bottom
};

DecodedBmp Decode(std::span<const std::uint8_t> file, const BmpHeaderFacts& facts)
{
    if (std::string why = BmpRefusalOf(facts, file.size()); !why.empty())
        return Refused(std::move(why));
    DecodedBmp picture;
    picture.width = int(facts.width);
    picture.height = int(facts.Rows());
    ReadColourTable(file, facts, picture);
    if (facts.compression == kRle8 || facts.compression == kRle4) {
        picture.bitCount = 8;
        picture.stride = Stride(picture.width, 8);
        picture.pixels.assign(picture.stride * std::size_t(picture.height), 0);
        ByteReader stream(file);
        stream.Skip(facts.pixelOffset); // within the file: the header check saw to it
        picture.refusal = RunLengthDecoder(picture, facts.compression == kRle4).Decode(stream);
    } else {
        picture.refusal = DecodeRows(file, facts, picture);
    }
    if (!picture.refusal.empty())
        return Refused(std::move(picture.refusal));
    return picture;
}

} // namespace

std::uint32_t DecodedBmp::RgbAt(int x, int y) const
{
    const std::uint8_t* p = Row(y) + std::size_t(x) * std::size_t(BytesPerPixel());
    switch (bitCount) {
    case 8:
        return palette[*p];
    case 16: {
        const std::uint32_t word = LoadLe16(p);
        return Channel(masks[0]).Of(word) << 16 | Channel(masks[1]).Of(word) << 8 | Channel(masks[2]).Of(word);
    }
    case 24:
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    default:
        return LoadLe32(p) & 0xFFFFFFu;
    }
}

DecodedBmp DecodeBmp(std::span<const std::uint8_t> file)
{
    if (file.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return Refused("not a BMP file");
    BmpHeaderFacts facts;
    if (std::string why = ReadBmpHeaderFacts(file, facts); !why.empty())
        return Refused(std::move(why));
    return Decode(file, facts);
}

std::vector<std::uint8_t> BmpFileOfResource(std::span<const std::uint8_t> resource, std::string& why)
{
    const std::size_t size = resource.size();
    if (size < 4 || size > std::size_t(std::numeric_limits<std::int32_t>::max()) - kFileHeaderSize) {
        why = "not a bitmap resource";
        return {};
    }
    // A resource is the file without its file header, so nothing says where the pixels are:
    // they follow the info header, the masks a plain info header is followed by, and the
    // colour table.
    const std::uint32_t headerSize = LoadLe32(resource.data());
    std::uint32_t bitCount = 0, compression = kRgb, coloursUsed = 0, entrySize = 4;
    if (headerSize == kCoreHeaderSize && size >= kCoreHeaderSize) {
        bitCount = LoadLe16(resource.data() + 10);
        entrySize = 3;
    } else if (headerSize >= kInfoHeaderSize && size >= kInfoHeaderSize && headerSize <= size) {
        bitCount = LoadLe16(resource.data() + 14);
        compression = LoadLe32(resource.data() + 16);
        coloursUsed = LoadLe32(resource.data() + 32);
    } else {
        why = "the bitmap header is cut short";
        return {};
    }
    std::uint64_t entries = coloursUsed;
    if (entries == 0 && bitCount <= 8)
        entries = std::uint64_t(1) << bitCount;
    std::uint64_t masks = 0;
    if (headerSize == kInfoHeaderSize)
        masks = compression == kBitfields ? 12 : compression == kAlphaBitfields ? 16 : 0;
    const std::uint64_t offset = kFileHeaderSize + headerSize + masks + entries * entrySize;
    if (offset > kFileHeaderSize + size) {
        why = "the colour table runs past the resource";
        return {};
    }

    // The file header the resource lacks, in front of a copy of it.
    std::vector<std::uint8_t> file(kFileHeaderSize + size);
    file[0] = 'B';
    file[1] = 'M';
    orvo_files::StoreLe32(file.data() + 2, std::uint32_t(file.size()));
    orvo_files::StoreLe32(file.data() + 10, std::uint32_t(offset));
    std::memcpy(file.data() + kFileHeaderSize, resource.data(), size);
    why.clear();
    return file;
}

DecodedBmp DecodeBmpResource(std::span<const std::uint8_t> resource)
{
    std::string why;
    const std::vector<std::uint8_t> file = BmpFileOfResource(resource, why);
    return file.empty() ? Refused(std::move(why)) : DecodeBmp(file);
}

} // namespace orvo_image
