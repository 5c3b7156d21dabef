// Device side of the Direct3D test hooks: what the device objects ask of them.
#pragma once

#include "platform/d3d/d3d.h"

#include <vector>

namespace platform::d3d {

// D3D_OK, or the result a test armed for this call of `operation`.
HRESULT InjectedFailure(const char* operation);
// D3D_OK, or the result a test armed for CreateDevice of `deviceClass`.
HRESULT InjectedCreateDeviceFailure(const IID& deviceClass);

DWORD TextureCaps(DWORD deviceDefault);
const std::vector<DDPIXELFORMAT>& TextureFormats(const std::vector<DDPIXELFORMAT>& deviceDefault);

void CountDraw(int triangles, long pixels);

} // namespace platform::d3d
