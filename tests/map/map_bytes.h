// Test helper: map files built byte by byte, and scratch files beside the test executable.
#pragma once

#include "map/OvMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapfixture {

// A cell of flat, enterable ground: tile 0, level 0, no overlay, no flags.
inline TMapCell Plain(std::int16_t ground = 0, std::uint8_t level = 0, std::int16_t overlay = 0, std::uint8_t flags = 0)
{
    TMapCell cell{};
    cell.Ground = ground;
    cell.Level = level;
    cell.Overlay = overlay;
    cell.Flags = flags;
    return cell;
}

// Header bytes carry a pattern (byte i is HeaderPattern(i)) so that tests can see them kept.
inline std::uint8_t HeaderPattern(std::size_t i)
{
    return std::uint8_t(i * 37 + 11);
}

// The header with the two sizes, then the cells as given (any number of them).
std::vector<std::uint8_t> EncodeMap(std::int32_t width, std::int32_t height, const std::vector<TMapCell>& cells);

// Loads a map from bytes in memory, as the file reader sees them.
void LoadBytes(TMap& map, const std::vector<std::uint8_t>& bytes, const std::string& name = "memory.HMp");

// A file in the test executable's folder (where the map looks), removed again at the end.
class ScratchFile {
  public:
    // `fileName` is the name in the folder; empty picks a short unique one ending in ".HMp".
    explicit ScratchFile(const std::vector<std::uint8_t>& bytes, std::string fileName = {});
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    // The name without its ".HMp", as the game passes it.
    std::string BaseName() const;

  private:
    std::string fileName_;
};

// A unique name short enough for the map's 16-character rule, without an extension.
std::string UniqueBaseName();

// Files this process has open, to catch a reader that leaves one behind.
int OpenFileCount();

} // namespace mapfixture
