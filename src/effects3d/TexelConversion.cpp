// The row loop of the effect texel conversion.
#include "effects3d/TexelConversion.h"

#include <cstring>

void ConvertEffectRows(const std::uint8_t* topRow, std::ptrdiff_t sourceStride, int width, int height,
                       std::uint8_t* texels, std::ptrdiff_t texturePitch)
{
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = topRow + std::ptrdiff_t(y) * sourceStride;
        std::uint8_t* row = texels + std::ptrdiff_t(y) * texturePitch;
        for (int x = 0; x < width; ++x, source += 3) {
            const std::uint16_t texel = EffectTexel(source[2], source[1], source[0]);
            // The texture's rows need not be aligned for 16-bit stores.
            std::memcpy(row + std::ptrdiff_t(x) * 2, &texel, sizeof(texel));
        }
    }
}
