// Test hooks of the software Direct3D device: capabilities, texture formats, injected
// failures and draw counters.
#pragma once

#include "platform/d3d/d3d.h"

#include <string_view>
#include <vector>

namespace platform::d3d_testing {

// The dpcTriCaps.dwTextureCaps that GetCaps reports (D3DPTEXTURECAPS_POW2, _SQUAREONLY...).
void SetTextureCaps(DWORD textureCaps);

// The formats EnumTextureFormats offers, in this order (instead of the device's own list).
void SetTextureFormats(std::vector<DDPIXELFORMAT> formats);

// Makes CreateDevice of `deviceClass` answer `result` until the hooks are reset.
void FailCreateDevice(const IID& deviceClass, HRESULT result);

// Makes the next `times` calls of `operation` answer `result`. Operations: QueryInterface
// (of IID_IDirect3D7 on a DirectDraw object), GetCaps, EnumTextureFormats, SetViewport,
// DrawPrimitive. A failed call changes nothing.
void FailCall(std::string_view operation, HRESULT result, int times = 1);

// What DrawPrimitive did since the last reset, over all devices.
struct DrawCounters {
    int drawCalls = 0; // accepted DrawPrimitive calls
    int triangles = 0; // triangles that reached the rasteriser
    long pixels = 0;   // pixels written
};
DrawCounters Counters();

// Forgets every override and armed failure and zeroes the counters.
void ResetTestHooks();

} // namespace platform::d3d_testing
