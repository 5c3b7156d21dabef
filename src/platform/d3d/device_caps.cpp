// The software device's capability record and texture format list.
#include "platform/d3d/device_caps.h"

#include "platform/d3d/direct3d.h"
#include "platform/d3d/test_hooks.h"
#include "platform/surface_limits.h"

namespace platform::d3d {
namespace {

// Builds the answers behind the device's GetCaps and EnumTextureFormats: a capability record
// assembled on each call and a format list built once. The blend factors, filters and texture
// operations it reports match the values that the device's state setters accept, so the two must
// change together. The texture capability bits and the format list pass through test hooks on
// their way out.
DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0)
{
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0u);
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

// Leaves the colour masks alone, since these formats are described by a flag, a bit count or a
// code. The compressed format passes 0 bits because its size is counted per block.
DDPIXELFORMAT Other(DWORD flags, DWORD bits, DWORD fourCC = 0)
{
    DDPIXELFORMAT f;
    f.dwFlags = flags;
    f.dwRGBBitCount = bits;
    f.dwFourCC = fourCC;
    return f;
}

constexpr DWORD FourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte: D, X, T, 1 gives 0x31545844.
    return DWORD(a) | DWORD(b) << 8 | DWORD(c) << 16 | DWORD(d) << 24;
}

D3DPRIMCAPS TriangleCaps()
{
    D3DPRIMCAPS c;
    // The same eleven factors serve source and destination, matching the range ZERO to SRCALPHASAT
    // in ValidRenderState.
    const DWORD blends = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR | D3DPBLENDCAPS_INVSRCCOLOR |
                         D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA | D3DPBLENDCAPS_DESTALPHA |
                         D3DPBLENDCAPS_INVDESTALPHA | D3DPBLENDCAPS_DESTCOLOR | D3DPBLENDCAPS_INVDESTCOLOR |
                         D3DPBLENDCAPS_SRCALPHASAT;
    c.dwSrcBlendCaps = blends;
    c.dwDestBlendCaps = blends;
    c.dwAlphaCmpCaps = D3DPCMPCAPS_ALL;
    c.dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB;
    c.dwTextureCaps = TextureCaps(kDefaultTextureCaps);
    c.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MINFPOINT |
                            D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    c.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP;
    return c;
}

} // namespace

D3DDEVICEDESC7 DeviceCaps()
{
    D3DDEVICEDESC7 d;
    d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX;
    d.dpcTriCaps = TriangleCaps();
    d.dwDeviceRenderBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    d.dwMinTextureWidth = 1;
    d.dwMinTextureHeight = 1;
    d.dwMaxTextureWidth = DWORD(kLargestTextureSide);
    d.dwMaxTextureHeight = DWORD(kLargestTextureSide);
    d.dwMaxTextureRepeat = 32768;
    // With a shortest side of 1, the largest ratio equals the longest side.
    d.dwMaxTextureAspectRatio = DWORD(kLargestTextureSide);
    d.dwFVFCaps = 1; // one set of texture coordinates
    d.dwTextureOpCaps =
        D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 | D3DTEXOPCAPS_MODULATE;
    // One stage, because ResolvePipeline reads stage 0 only.
    d.wMaxTextureBlendStages = 1;
    d.wMaxSimultaneousTextures = 1;
    d.dvMaxVertexW = 1e10f;
    d.deviceGUID = IID_IDirect3DRGBDevice;
    return d;
}

const std::vector<DDPIXELFORMAT>& DeviceTextureFormats()
{
    // Static, so the list outlives the call that returns a reference to it. The hook below is
    // still asked on every call. Order matters, because a callback may stop at the first format it
    // likes.
    static const std::vector<DDPIXELFORMAT> formats = {
        Rgb(16, 0x7C00, 0x03E0, 0x001F),                   // X1R5G5B5
        Rgb(16, 0xF800, 0x07E0, 0x001F),                   // R5G6B5
        Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF),             // X8R8G8B8
        Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000), // A8R8G8B8
        Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000),           // A1R5G5B5
        Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000),           // A4R4G4B4
        Rgb(24, 0xFF0000, 0x00FF00, 0x0000FF),             // R8G8B8
        Other(DDPF_LUMINANCE, 8),                          // L8
        Other(DDPF_BUMPDUDV, 16),                          // V8U8
        Other(DDPF_FOURCC, 0, FourCC('D', 'X', 'T', '1')), // block-compressed
    };
    return TextureFormats(formats);
}

} // namespace platform::d3d
