// Archive images: the entry and block layouts, TTileData and the reader of archive entries.
#pragma once

#include "platform/rtl/binary_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// An archive entry after its marker byte, as stored (little-endian words).
struct TArchiveEntryHeader {
    std::uint16_t MaxX;     // width - 1
    std::uint16_t MaxY;     // height - 1
    std::uint16_t DataSize; // bytes of the image block that follows
};
static_assert(sizeof(TArchiveEntryHeader) == 6);

// The front of an image block; W x H 16-bit pixels follow it directly, row by row.
struct TImageBlockHeader {
    std::uint16_t Width;
    std::uint16_t Height;
};
static_assert(sizeof(TImageBlockHeader) == 4);

inline constexpr std::uint8_t kArchiveImageMarker = 0xFF;
inline constexpr std::uint16_t kArchiveTransparent = 0xFFFF;   // 5-6-5, as stored
inline constexpr std::uint16_t kConvertedTransparent = 0x7FFF; // 5-5-5 white
inline constexpr std::uint16_t kConvertedNearWhite = 0x7FFE;

// One stored 5-6-5 pixel in 5-5-5. The lowest green bit goes; an opaque pixel that lands on
// white is moved one step off it so that it stays visible. The transparent 0xFFFF lands on
// white by itself, so the only test left is folded into the arithmetic: no branch for the
// load loop to mispredict on sprites' ragged edges.
constexpr std::uint16_t ConvertArchivePixel(std::uint16_t p)
{
    const std::uint16_t q = std::uint16_t((p >> 1 & 0x7FE0) | (p & 0x1F));
    return std::uint16_t(q - ((q == kConvertedTransparent) & (p != kArchiveTransparent)));
}

// One image of the archive. A TTileData either has no block (its entry's DataSize was 0) or
// a block whose W and H agree with MaxX and MaxY and which holds all W x H pixels, so code
// that draws from Width(), Height() and Pixels() never leaves the block.
// Why an entry was not taken: the ways its block can disagree with its header.
enum class TEntryFault {
    None,
    NoSizeWords,  // DataSize leaves no room for the block's own W and H
    SizeMismatch, // W or H is not MaxX + 1 or MaxY + 1
    ShortBlock,   // the block holds fewer than W x H pixels
};
inline constexpr int kEntryFaultCount = 4;

class TTileData {
  public:
    // Reads the rest of an entry; `file` stands just after the entry's 0xFF marker. Answers
    // nothing for an entry that is not well formed, having read past its block all the same,
    // and says why in `fault` when given. Pixels are converted to 5-5-5 unless keepAsStored.
    // Short reads raise EInOutError.
    static std::unique_ptr<TTileData> Read(TBinaryFile& file, bool keepAsStored, TEntryFault* fault = nullptr);

    std::uint16_t MaxX() const { return header_.MaxX; }
    std::uint16_t MaxY() const { return header_.MaxY; }
    std::uint16_t DataSize() const { return header_.DataSize; }

    bool HasBlock() const { return block_ != nullptr; }
    // Of the block; 0 without one.
    std::uint16_t Width() const { return HasBlock() ? block_[0] : 0; }
    std::uint16_t Height() const { return HasBlock() ? block_[1] : 0; }
    // Exactly Width() x Height() pixels, row by row, in the layout last asked for: as stored
    // (5-6-5) or 5-5-5. Empty without a block.
    std::span<const std::uint16_t> Pixels() const;
    // The same pixels exactly as the file stored them.
    std::span<const std::uint16_t> StoredPixels() const;
    // Brings Pixels() into the layout for another display, always from the stored pixels:
    // going 5-5-5 and back must not lose the low green bit.
    void SetLayout(bool keepAsStored);

  private:
    TTileData(const TArchiveEntryHeader& header, std::unique_ptr<std::uint16_t[]> block);

    TArchiveEntryHeader header_;
    // The block as stored, as words: [0] W, [1] H, then the pixels; DataSize bytes rounded up
    // to words.
    std::unique_ptr<std::uint16_t[]> block_;
    // The pixels in 5-5-5, only while the display asks for that layout.
    std::unique_ptr<std::uint16_t[]> converted_;
};

// The world's archive image slots (object slots 0..180).
inline constexpr int kImageSlotCount = 181;
using TImageSlots = std::array<std::unique_ptr<TTileData>, kImageSlotCount>;

// The entries a read left out because they were not well formed.
struct TDroppedEntries {
    int Count = 0;
    // Entry number (counted from 1) of the first one dropped.
    std::int64_t First = 0;
    std::array<int, kEntryFaultCount> ByFault{};
};

// Reads entries from `file` into `slots`: entries before the `first`th (counted from 1) are
// skipped, the next `count` go to slots (base + k) mod 256 for k = 0, 1, ... An empty entry
// empties its slot; an entry whose slot lies past the image slots is read and dropped. An
// entry that is not well formed leaves its slot empty and is counted in the answer.
TDroppedEntries ReadArchiveEntries(TBinaryFile& file, std::int32_t first, std::uint8_t base, std::int32_t count,
                                   bool keepAsStored, TImageSlots& slots);
