// libFuzzer target: outside bytes as an effect bitmap, through TextureFromBitmap and a few
// draws at sizes, intensities and places from the file's last bytes.
#include "effects3d/UGxDx3D.h"
#include "platform/d3d/d3d_testing.h"
#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi.h"
#include "platform/surface_limits.h"
#include "platform/win/system.h"

#include <cstdint>
#include <memory>

namespace {

// One display-less DirectDraw object with a 5-6-5 back buffer and the effects device over it,
// made once: the device is what the game keeps for the whole run.
struct EffectsRig {
    ComPtr<IDirectDraw7> directDraw;
    ComPtr<IDirectDrawSurface7> backBuffer;
    std::unique_ptr<TGxDirect3D> device;

    EffectsRig()
    {
        // Failures of texture steps show boxes; here they only have to be harmless.
        platform::testing::SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDOK; });
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(directDraw.ReleaseAndGetAddressOf()), IID_IDirectDraw7,
                           nullptr);
        if (!directDraw)
            __builtin_trap();
        directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = 96;
        desc.dwHeight = 64;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_3DDEVICE;
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        directDraw->CreateSurface(&desc, backBuffer.ReleaseAndGetAddressOf(), nullptr);
        device = std::make_unique<TGxDirect3D>(nullptr, directDraw.Get(), backBuffer.Get());
        if (!device->Ready)
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static EffectsRig rig;
    // The device's texture rules come from the length, so that seeds stay plain bitmap files.
    const DWORD caps[] = {0, D3DPTEXTURECAPS_POW2, D3DPTEXTURECAPS_SQUAREONLY,
                          D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY};
    platform::d3d_testing::SetTextureCaps(caps[size % 4]);

    HBITMAP bitmap = platform::LoadBitmapFromMemory(data, size, 0, 0);
    if (!bitmap)
        return 0;
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    TEffectTexture effect;
    effect.Texture = rig.device->TextureFromBitmap(bitmap);
    DeleteObject(bitmap);
    if (!effect.Texture)
        return 0;
    DDSURFACEDESC2 desc{};
    effect.Texture->GetSurfaceDesc(&desc);
    if (desc.dwWidth < DWORD(info.bmWidth) || desc.dwHeight < DWORD(info.bmHeight))
        __builtin_trap();
    // The device reports its largest texture; nothing bigger may ever be made.
    if (desc.dwWidth > DWORD(platform::kLargestTextureSide) || desc.dwHeight > DWORD(platform::kLargestTextureSide))
        __builtin_trap();
    effect.TextureWidth = desc.dwWidth;
    effect.TextureHeight = desc.dwHeight;
    effect.SrcBlend = D3DBLEND_SRCALPHA;
    effect.DestBlend = D3DBLEND_ONE;
    effect.Scale = 256;
    effect.Intensity = 150;
    rig.device->Device->BeginScene();
    rig.device->DrawEffect(-int(desc.dwWidth) / 3, 5, effect);
    // Three more quads: place, scale (up to 4x) and intensity from the last bytes.
    for (std::size_t i = 0; i < 3 && size >= 4 * (i + 1); ++i) {
        const std::uint8_t* tail = data + size - 4 * (i + 1);
        effect.Scale = std::uint32_t(tail[0]) * 4;
        effect.Intensity = tail[1];
        effect.SrcBlend = tail[2] & 1 ? D3DBLEND_SRCALPHA : D3DBLEND_ONE;
        rig.device->DrawEffect(int(std::int8_t(tail[2])) * 2, int(std::int8_t(tail[3])), effect);
    }
    rig.device->Device->EndScene();
    return 0;
}
