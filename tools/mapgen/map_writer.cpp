// Map file encoding: little-endian sizes in a zeroed header, cells copied as their packed records.
#include "map_writer.h"

#include <fstream>
#include <stdexcept>

namespace mapgen {
namespace {

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Field by field rather than a memcpy of the struct, so the bytes do not depend on the host's order.
void PutCell(std::uint8_t* out, const TCellRecord& cell)
{
    const auto put16 = [&out](int at, std::int16_t v) {
        out[at] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) & 0xFF);
        out[at + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
    };
    put16(0, cell.Ground);
    put16(2, cell.Overlay);
    put16(4, cell.Spare);
    out[6] = cell.SpareByte;
    out[7] = cell.Flags;
    out[8] = cell.Level;
    out[9] = cell.DoorState;
}

} // namespace

std::vector<std::uint8_t> EncodeMap(const TTownGrid& grid)
{
    std::vector<std::uint8_t> bytes(kHeaderSize + sizeof(TCellRecord) * grid.Cells().size(), 0);
    Put32(bytes, kWidthOffset, grid.Width());
    Put32(bytes, kHeightOffset, grid.Height());
    std::uint8_t* out = bytes.data() + kHeaderSize;
    for (const TCellRecord& cell : grid.Cells()) {
        PutCell(out, cell);
        out += sizeof(TCellRecord);
    }
    return bytes;
}

void WriteMapFile(const std::string& path, const TTownGrid& grid)
{
    const std::vector<std::uint8_t> bytes = EncodeMap(grid);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace mapgen
