// The map: a grid of 10-byte cells loaded from a map file, cell access and the walking rule.
#pragma once

#include "map/MapCell.h"
#include "map/MapStart.h"
#include "map/TileClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TBinaryFile;

class TMap {
  public:
    static constexpr std::size_t kMaxNameLength = 16;
    // The most cells a map file may have (files/map_format.h).
    static constexpr std::uint64_t kMaxCells = orvo_files::kMapMaxCells;

    TMap() = default;
    ~TMap() = default;
    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    // Loads `name` (".HMp" appended when it has no full stop) from the executable's folder.
    // False when the file is missing or cannot be opened; a short or inconsistent file
    // raises EInOutError and leaves the map empty. A map the world cannot be played on
    // (missing, unreadable, no cells) is reported on stderr, as the game goes on without it.
    bool Load(const std::string& name);
    // The reading part of Load, from any open file; errors name the file's path, or `name`
    // for bytes that do not come from a file.
    void LoadFromFile(TBinaryFile& file, const std::string& name);
    // Frees the cells and marks; the map is empty afterwards.
    void Release();

    // One layer of one cell; 0 outside the map and for layers above 7. The ground layer
    // shows the fire animation of the current FrameCount.
    std::int16_t GetCell(std::uint8_t layer, std::int32_t column, std::int32_t row) const;
    // Writes one layer; word layers take the value, byte layers its low byte, and the level
    // is clamped to 0..10. Outside the map nothing happens.
    void SetCell(std::uint8_t layer, std::int32_t column, std::int32_t row, std::int16_t value);

    bool HasFlag(std::uint8_t kind, std::int32_t column, std::int32_t row) const;
    // May a walker whose reference cell is the from-cell occupy the to-cell.
    bool CanStep(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn, std::int32_t toRow) const;
    // Effective height for the climb test.
    std::int16_t CellHeight(std::int32_t column, std::int32_t row) const;

    static constexpr bool IsValidTile(int tile) { return map_tiles::IsValidTile(tile); }
    static constexpr bool IsBlockingGround(int tile) { return map_tiles::IsBlockingGround(tile); }
    static constexpr bool IsWallTile(int tile) { return map_tiles::IsWallTile(tile); }
    static constexpr bool IsDoorTile(int tile) { return map_tiles::IsDoorTile(tile); }
    static constexpr std::int32_t OpenDoorTile(int tile) { return map_tiles::OpenDoorTile(tile); }

    // The header's two sizes.
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    const std::string& Name() const { return name_; }
    const TMapHeader& Header() const { return header_; }
    // The start the header's record gives, as stored: whether the map lets anyone stand there
    // is the world's to judge (world/StartPoint.h). None without the record's mark.
    const std::optional<POINT>& Start() const { return start_; }

    // The cell record at (column, row), or null outside the map.
    const TMapCell* FindCell(std::int32_t column, std::int32_t row) const
    {
        const std::size_t index = CellIndex(column, row);
        return index == kNoCell ? nullptr : &cells_[index];
    }

  private:
    static constexpr std::size_t kNoCell = ~std::size_t(0);

    // The comparisons come before any arithmetic, and the product is formed in size_t, so
    // no column or row of any size can overflow or reach past the block.
    std::size_t CellIndex(std::int32_t column, std::int32_t row) const
    {
        if (column < 0 || row < 0 || column >= width_ || row >= height_)
            return kNoCell;
        return std::size_t(row) * std::size_t(width_) + std::size_t(column);
    }

    std::string name_;
    TMapHeader header_{};
    // Copies of the sizes in header_, which change only together with cells_ so that the
    // bounds and the block always agree.
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::optional<POINT> start_;
    std::unique_ptr<TMapCell[]> cells_;
    std::unique_ptr<std::uint8_t[]> marks_;
};
