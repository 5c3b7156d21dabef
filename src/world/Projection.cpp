// TMainSystem's projection members: the map-width-bound forms of the cell formulas.
#include "world/Projection.h"
#include "world/OvMain.h"

std::int32_t TMainSystem::MapWidth() const
{
    return Map ? Map->Width() : 0;
}

// The narrowing casts wrap (defined since C++20); only cells far outside every map get there.
std::int32_t TMainSystem::CellX(std::int32_t column, std::int32_t row) const
{
    return std::int32_t(projection::CellX(column, row));
}

std::int32_t TMainSystem::CellY(std::int32_t column, std::int32_t row) const
{
    return std::int32_t(projection::CellY(MapWidth(), column, row));
}

std::int32_t TMainSystem::ColumnAt(std::int32_t x, std::int32_t y) const
{
    return std::int32_t(projection::ColumnAt(MapWidth(), x, y));
}

std::int32_t TMainSystem::RowAt(std::int32_t x, std::int32_t y) const
{
    return std::int32_t(projection::RowAt(MapWidth(), x, y));
}

void TMainSystem::CellAt(std::int32_t x, std::int32_t y, std::int32_t& column, std::int32_t& row) const
{
    const projection::TCellPos cell = projection::CellAt(MapWidth(), x, y);
    column = std::int32_t(cell.Column);
    row = std::int32_t(cell.Row);
}
