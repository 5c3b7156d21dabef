// Reading archive entries into TTileData blocks, with the 5-6-5 to 5-5-5 conversion.
#include "world/TileData.h"

#include "files/byte_order.h"

#include <array>
#include <bit>
#include <utility>

namespace {

std::uint16_t ReadWord(TBinaryFile& file)
{
    std::array<std::uint8_t, 2> bytes{};
    file.Read(bytes.data(), bytes.size());
    return orvo_files::LoadLe16(bytes.data());
}

TArchiveEntryHeader ReadEntryHeader(TBinaryFile& file)
{
    TArchiveEntryHeader header{};
    header.MaxX = ReadWord(file);
    header.MaxY = ReadWord(file);
    header.DataSize = ReadWord(file);
    return header;
}

// The block is read straight into words; only a big-endian host has to turn them round.
void WordsFromLittleEndian(std::span<std::uint16_t> words)
{
    if constexpr (std::endian::native == std::endian::big) {
        for (std::uint16_t& w : words)
            w = std::uint16_t(w >> 8 | w << 8);
    }
}

// The drawing code trusts W and H, so a block must agree with its header and hold every
// pixel they promise.
TEntryFault BlockFault(const TArchiveEntryHeader& header, const std::uint16_t* block)
{
    if (header.DataSize < sizeof(TImageBlockHeader))
        return TEntryFault::NoSizeWords;
    const std::uint32_t width = block[0];
    const std::uint32_t height = block[1];
    if (width != std::uint32_t(header.MaxX) + 1 || height != std::uint32_t(header.MaxY) + 1)
        return TEntryFault::SizeMismatch;
    if (sizeof(TImageBlockHeader) + 2 * std::uint64_t(width) * height > header.DataSize)
        return TEntryFault::ShortBlock;
    return TEntryFault::None;
}

// The engine builds at -O2, where the compiler vectorises only loops of a fixed trip count:
// whole groups of eight pixels go through such a loop, the few left over one by one.
void ConvertPixels(std::span<const std::uint16_t> from, std::uint16_t* to)
{
    constexpr std::size_t kGroup = 8;
    std::size_t i = 0;
    for (; i + kGroup <= from.size(); i += kGroup) {
        for (std::size_t k = 0; k < kGroup; ++k)
            to[i + k] = ConvertArchivePixel(from[i + k]);
    }
    for (; i < from.size(); ++i)
        to[i] = ConvertArchivePixel(from[i]);
}

void SkipEntry(TBinaryFile& file)
{
    const TArchiveEntryHeader header = ReadEntryHeader(file);
    std::array<std::uint8_t, 4096> scratch;
    for (std::size_t left = header.DataSize; left > 0;) {
        const std::size_t step = left < scratch.size() ? left : scratch.size();
        file.Read(scratch.data(), step);
        left -= step;
    }
}

} // namespace

TTileData::TTileData(const TArchiveEntryHeader& header, std::unique_ptr<std::uint16_t[]> block)
    : header_(header), block_(std::move(block))
{
}

std::unique_ptr<TTileData> TTileData::Read(TBinaryFile& file, bool keepAsStored, TEntryFault* fault)
{
    if (fault)
        *fault = TEntryFault::None;
    const TArchiveEntryHeader header = ReadEntryHeader(file);
    if (header.DataSize == 0)
        return std::unique_ptr<TTileData>(new TTileData(header, nullptr));

    const std::size_t wordCount = (std::size_t(header.DataSize) + 1) / 2;
    auto block = std::make_unique<std::uint16_t[]>(wordCount);
    file.Read(block.get(), header.DataSize);
    WordsFromLittleEndian({block.get(), wordCount});
    if (const TEntryFault found = BlockFault(header, block.get()); found != TEntryFault::None) {
        if (fault)
            *fault = found;
        return nullptr;
    }

    std::unique_ptr<TTileData> image(new TTileData(header, std::move(block)));
    image->SetLayout(keepAsStored);
    return image;
}

std::span<const std::uint16_t> TTileData::StoredPixels() const
{
    if (!HasBlock())
        return {};
    return {block_.get() + 2, std::size_t(Width()) * Height()};
}

std::span<const std::uint16_t> TTileData::Pixels() const
{
    if (!converted_)
        return StoredPixels();
    return {converted_.get(), std::size_t(Width()) * Height()};
}

void TTileData::SetLayout(bool keepAsStored)
{
    if (keepAsStored || !HasBlock()) {
        converted_.reset();
        return;
    }
    if (converted_)
        return;
    const std::span<const std::uint16_t> stored = StoredPixels();
    // Left uninitialised (new T[n], not make_unique): every word is written by the conversion
    // right away.
    converted_.reset(new std::uint16_t[stored.size()]);
    ConvertPixels(stored, converted_.get());
}

TDroppedEntries ReadArchiveEntries(TBinaryFile& file, std::int32_t first, std::uint8_t base, std::int32_t count,
                                   bool keepAsStored, TImageSlots& slots)
{
    TDroppedEntries dropped;
    // 64-bit so that a long run of one-byte entries cannot wrap the counter.
    std::int64_t read = 0;
    for (std::int32_t stored = 0; stored < count;) {
        const std::uint8_t marker = file.ReadValue<std::uint8_t>();
        ++read;
        if (read < first) {
            if (marker == kArchiveImageMarker)
                SkipEntry(file);
            continue;
        }
        const std::uint8_t slot = std::uint8_t(base + stored);
        ++stored;
        if (slot >= kImageSlotCount) {
            // Object slots past the images belong to actors; the entry is consumed and dropped.
            if (marker == kArchiveImageMarker)
                SkipEntry(file);
            continue;
        }
        slots[slot].reset();
        if (marker != kArchiveImageMarker)
            continue;
        TEntryFault fault = TEntryFault::None;
        slots[slot] = TTileData::Read(file, keepAsStored, &fault);
        if (fault != TEntryFault::None) {
            if (dropped.Count++ == 0)
                dropped.First = read;
            ++dropped.ByFault[std::size_t(fault)];
        }
    }
    return dropped;
}
