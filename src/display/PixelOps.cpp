// The blend table and the 5-6-5 / 5-5-5 split, pack and scale operations.
#include "display/PixelOps.h"

#include <array>

namespace {

constexpr std::array<std::uint16_t, kBlendLevels * kBlendLevels> MakeBlendTable()
{
    std::array<std::uint16_t, kBlendLevels * kBlendLevels> table{};
    for (int c = 0; c < kBlendLevels; ++c) {
        for (int l = 0; l < kBlendLevels; ++l) {
            // c * l / 32 to the nearest integer, a half going to the even neighbour.
            int product = c * l;
            int whole = product / 32;
            int rest = product % 32;
            if (rest > 16 || (rest == 16 && (whole & 1)))
                ++whole;
            table[std::size_t(c * kBlendLevels + l)] = std::uint16_t(whole >= 32 ? 31 : whole);
        }
    }
    return table;
}

constexpr auto kBlendTable = MakeBlendTable();
static_assert(kBlendTable[31 * 33 + 16] == 16 && kBlendTable[3 * 33 + 16] == 2 && kBlendTable[32 * 33 + 32] == 31);

inline std::uint8_t Clamp31(std::uint8_t c)
{
    return c > 31 ? 31 : c;
}

// Field positions per layout: high and middle shifts; the low field always sits at bit 0.
template <int HighShift, int MiddleShift> struct Layout16 {
    static void Split(std::uint16_t p, std::uint8_t& high, std::uint8_t& middle, std::uint8_t& low)
    {
        high = std::uint8_t((p >> HighShift) & 31);
        middle = std::uint8_t((p >> MiddleShift) & 31);
        low = std::uint8_t(p & 31);
    }
    static void Pack(std::uint8_t high, std::uint8_t middle, std::uint8_t low, std::uint16_t& p)
    {
        p = std::uint16_t((Clamp31(high) << HighShift) | (Clamp31(middle) << MiddleShift) | Clamp31(low));
    }
    static std::uint16_t ScaleOne(std::uint16_t p, int level)
    {
        // Levels beyond 0..32 would index past the table: hold them at its ends.
        level = level < 0 ? 0 : level > 32 ? 32 : level;
        std::uint8_t h, m, l;
        Split(p, h, m, l);
        auto blend = [level](int c) { return kBlendTable[std::size_t(c * kBlendLevels + level)]; };
        return std::uint16_t((blend(h) << HighShift) | (blend(m) << MiddleShift) | blend(l));
    }
    static void Scale(const std::uint16_t* source, std::uint16_t* const* dest, int level)
    {
        **dest = ScaleOne(*source, level);
    }
    static void ScaleRun(const std::uint16_t* source, std::uint16_t* dest, int level, int count)
    {
        for (int i = 0; i < count; ++i)
            dest[i] = ScaleOne(source[i], level);
    }
};

using Ops565 = Layout16<11, 6>;
using Ops555 = Layout16<10, 5>;

} // namespace

const std::array<std::uint16_t, kBlendLevels* kBlendLevels> BlendTable = kBlendTable;

const TPixelOps PixelOps565 = {Ops565::Split, Ops565::Pack, Ops565::Scale, Ops565::ScaleRun};
const TPixelOps PixelOps555 = {Ops555::Split, Ops555::Pack, Ops555::Scale, Ops555::ScaleRun};
