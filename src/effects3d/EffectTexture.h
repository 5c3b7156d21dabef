// TEffectTexture: an effect picture as a texture, with its blend factors, size factor and intensity.
#pragma once

#include "platform/com.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"

#include <cstdint>

// Made by TGxDirect3D::LoadEffect, let go by FreeEffect. Whoever holds it may change the
// blend factors, Scale and Intensity at any time; the next DrawEffect uses them.
struct TEffectTexture {
    std::int32_t BitmapWidth = 0;
    std::int32_t BitmapHeight = 0;
    std::uint32_t TextureWidth = 0; // at least BitmapWidth; the device may round it up
    std::uint32_t TextureHeight = 0;
    ComPtr<IDirectDrawSurface7> Texture; // A4R4G4B4, owned
    std::uint32_t SrcBlend = 0;          // a D3DBLEND value; only the low byte reaches the device
    std::uint32_t DestBlend = 0;
    std::uint32_t Scale = 0;    // drawn size in 1/256 of the texture size
    std::int32_t Intensity = 0; // 0..255: grey level of the quad's diffuse colour
};

// What LoadEffect sets: ordinary transparency at full size and full brightness.
constexpr std::uint32_t kEffectDefaultSrcBlend = D3DBLEND_SRCALPHA;
constexpr std::uint32_t kEffectDefaultDestBlend = D3DBLEND_INVSRCALPHA;
constexpr std::uint32_t kEffectFullScale = 256;
constexpr std::int32_t kEffectFullIntensity = 255;
