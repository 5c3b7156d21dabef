// Reading surface pixels in tests, whatever the surface's layout.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/pixel_layout.h"

#include <cstring>

namespace probe {

inline platform::PixelLayout LayoutOf(const DDPIXELFORMAT& pf)
{
    return {int(pf.dwRGBBitCount), pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, pf.dwRGBAlphaBitMask};
}

// The raw pixel value at (x, y); ~0 when the surface cannot be locked.
inline std::uint32_t Raw(IDirectDrawSurface7* s, int x, int y)
{
    DDSURFACEDESC2 d{};
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK)
        return ~0u;
    platform::PixelView v{static_cast<std::uint8_t*>(d.lpSurface),
                          int(d.dwWidth),
                          int(d.dwHeight),
                          d.lPitch,
                          LayoutOf(d.ddpfPixelFormat),
                          nullptr};
    std::uint32_t raw = platform::ReadRaw(v, x, y);
    s->Unlock(nullptr);
    return raw;
}

// The colour at (x, y) as 0x00RRGGBB, channels widened from the surface's layout.
inline std::uint32_t Rgb(IDirectDrawSurface7* s, int x, int y)
{
    DDPIXELFORMAT pf{};
    s->GetPixelFormat(&pf);
    std::uint32_t raw = Raw(s, x, y);
    return raw == ~0u ? raw : platform::RawToRgb(LayoutOf(pf), nullptr, raw);
}

inline void Fill(IDirectDrawSurface7* s, std::uint32_t raw)
{
    DDSURFACEDESC2 d{};
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK)
        return;
    platform::PixelView v{static_cast<std::uint8_t*>(d.lpSurface),
                          int(d.dwWidth),
                          int(d.dwHeight),
                          d.lPitch,
                          LayoutOf(d.ddpfPixelFormat),
                          nullptr};
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            platform::WriteRaw(v, x, y, raw);
    s->Unlock(nullptr);
}

} // namespace probe
