// Texture format choice and texture surface descriptions.
#include "effects3d/TextureFormat.h"

#include <algorithm>
#include <cstdint>

namespace {

// Settles what surface an effect texture gets: a filter picks the pixel format from those a device
// offers, and the device's capabilities decide size and memory. TextureSurfaceDesc leaves the
// pixel format zeroed, and CreateTexture then enumerates the device's formats to fill it with the
// first one IsEffectTextureFormat accepts.
constexpr DWORD kNonColourFlags = DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV;

// The first of 4, 8, 16, ... that is at least `size`. Sizes beyond 2^31 stay as they are:
// no device makes such a texture, and CreateSurface will say so.
DWORD PowerOfTwoAtLeast(DWORD size)
{
    // Held in 64 bits so that doubling can reach 2^32 for a size above 2^31; in 32 bits it would
    // wrap to 0 and the loop would never end.
    std::uint64_t power = 4;
    while (power < size)
        power <<= 1;
    return power > 0x80000000u ? size : DWORD(power);
}

} // namespace

bool IsEffectTextureFormat(const DDPIXELFORMAT& format)
{
    if ((format.dwFlags & ~kNonColourFlags) == 0)
        return false;
    if (format.dwFourCC != 0)
        return false;
    if ((format.dwFlags & ~DDPF_ALPHAPIXELS) == 0)
        return false;
    if (format.dwRGBBitCount != kEffectTextureBits)
        return false;
    return format.dwRGBAlphaBitMask == kEffectTextureAlphaMask;
}

TTextureSize TextureSizeFor(DWORD textureCaps, DWORD width, DWORD height)
{
    TTextureSize size{width, height};
    if (textureCaps & D3DPTEXTURECAPS_POW2) {
        size.Width = PowerOfTwoAtLeast(size.Width);
        size.Height = PowerOfTwoAtLeast(size.Height);
    }
    // Taking the larger side keeps room for the whole picture: with both capabilities set, 300 x
    // 100 becomes 512 x 128 above and 512 x 512 here.
    if (textureCaps & D3DPTEXTURECAPS_SQUAREONLY)
        size.Width = size.Height = std::max(size.Width, size.Height);
    return size;
}

DDSURFACEDESC2 TextureSurfaceDesc(const D3DDEVICEDESC7& caps, DWORD width, DWORD height)
{
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    // A bit count still 0 after the enumeration is how CreateTexture knows that no format was
    // accepted.
    desc.ddpfPixelFormat = DDPIXELFORMAT{};
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    if (caps.deviceGUID == IID_IDirect3DHALDevice || caps.deviceGUID == IID_IDirect3DTnLHalDevice)
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    else
        desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    const TTextureSize size = TextureSizeFor(caps.dpcTriCaps.dwTextureCaps, width, height);
    desc.dwWidth = size.Width;
    desc.dwHeight = size.Height;
    desc.dwTextureStage = 0;
    return desc;
}
