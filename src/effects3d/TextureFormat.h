// The effect texture format and surface description: which device format is taken, and the
// size and placement a device's capabilities ask for.
#pragma once

#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"

// A4R4G4B4: 16 bits with the alpha in the top four. Only the alpha mask is tested; the
// colour masks are whatever the device gives.
constexpr DWORD kEffectTextureBits = 16;
constexpr DWORD kEffectTextureAlphaMask = 0xF000;

// Whether a device texture format can hold effect texels.
bool IsEffectTextureFormat(const DDPIXELFORMAT& format);

// Texture dimensions for a request of width x height on a device with `textureCaps`
// (dpcTriCaps.dwTextureCaps): powers of two from 4 up when it wants them, then square when
// it wants that.
struct TTextureSize {
    DWORD Width = 0;
    DWORD Height = 0;
    friend bool operator==(const TTextureSize&, const TTextureSize&) = default;
};
TTextureSize TextureSizeFor(DWORD textureCaps, DWORD width, DWORD height);

// The surface description of a texture on the device `caps` describes, without its pixel
// format: managed by a hardware device, in system memory on the software one.
DDSURFACEDESC2 TextureSurfaceDesc(const D3DDEVICEDESC7& caps, DWORD width, DWORD height);
