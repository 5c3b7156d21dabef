// What the software device reports about itself: capabilities and texture formats.
#pragma once

#include "platform/d3d/d3d.h"

#include <vector>

namespace platform::d3d {

// Texture capabilities of the device: any size, alpha, perspective.
inline constexpr DWORD kDefaultTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;

// The capabilities (with any test override of the texture capabilities).
D3DDEVICEDESC7 DeviceCaps();

// The device's texture formats in enumeration order (with any test override). Formats
// our DirectDraw cannot make (luminance, bump maps, FourCC) are listed as a driver would
// list them; creating a surface of one fails.
const std::vector<DDPIXELFORMAT>& DeviceTextureFormats();

} // namespace platform::d3d
