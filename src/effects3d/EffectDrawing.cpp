// TGxDirect3D's effect operations: loading bitmaps into textures, drawing them as quads, freeing them.
#include "effects3d/BitmapRows.h"
#include "effects3d/TexelConversion.h"
#include "effects3d/UGxDx3D.h"

#include "platform/gdi/gdi.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/resources.h"

#include <utility>

namespace {

HANDLE LoadBitmapFile(const std::string& path)
{
    return LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
}

// A plain name is a data file: the data folder's, else the one beside the program, else the
// program's own resource. A name with a folder part is a path of the caller's, read as given.
HANDLE LoadEffectBitmap(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return LoadBitmapFile(name);
    const std::string found = platform::FindDataFile(name);
    if (!found.empty())
        if (HANDLE bitmap = LoadBitmapFile(found))
            return bitmap;
    return LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
}

// Scale is in 1/256: the product is taken in 32 bits and shifted unsigned, so huge sizes wrap
// rather than grow.
std::uint32_t ScaledSize(std::uint32_t size, std::uint32_t scale)
{
    return scale == kEffectFullScale ? size : (size * scale) >> 8;
}

} // namespace

std::unique_ptr<TEffectTexture> TGxDirect3D::LoadEffect(const std::string& fileName)
{
    if (!Device)
        return nullptr;
    TOwnedBitmap bitmap(LoadEffectBitmap(fileName));
    return EffectFromBitmap(bitmap.Get());
}

std::unique_ptr<TEffectTexture> TGxDirect3D::EffectFromBitmap(HBITMAP bitmap)
{
    if (!Device || !bitmap)
        return nullptr;
    auto effect = std::make_unique<TEffectTexture>();
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    effect->BitmapWidth = info.bmWidth;
    effect->BitmapHeight = info.bmHeight;
    effect->Texture = TextureFromBitmap(bitmap);
    if (!effect->Texture)
        return nullptr;
    DDSURFACEDESC2 desc{};
    effect->Texture->GetSurfaceDesc(&desc);
    effect->TextureWidth = desc.dwWidth;
    effect->TextureHeight = desc.dwHeight;
    effect->SrcBlend = kEffectDefaultSrcBlend;
    effect->DestBlend = kEffectDefaultDestBlend;
    effect->Scale = kEffectFullScale;
    effect->Intensity = kEffectFullIntensity;
    return effect;
}

void TGxDirect3D::FreeEffect(std::unique_ptr<TEffectTexture> effect)
{
    // The record's texture reference goes with it.
    effect.reset();
}

ComPtr<IDirectDrawSurface7> TGxDirect3D::TextureFromBitmap(HBITMAP bitmap)
{
    if (!Device)
        return nullptr;
    D3DDEVICEDESC7 caps{};
    const HRESULT result = Device->GetCaps(&caps);
    if (FAILED(result)) {
        ReportError(result, "D3DDevice.GetCaps");
        return nullptr;
    }
    const TBitmapRows rows(DDObject.Get(), bitmap);
    if (!rows)
        return nullptr;
    ComPtr<IDirectDrawSurface7> texture = CreateTexture(DWORD(rows.Width), DWORD(rows.Height));
    if (!texture)
        return nullptr;
    DDSURFACEDESC2 locked{};
    if (FAILED(texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr)) || !locked.lpSurface)
        return nullptr;
    // Only the bitmap's own area is written; a texture rounded up keeps whatever it had.
    if (locked.dwWidth >= DWORD(rows.Width) && locked.dwHeight >= DWORD(rows.Height))
        ConvertEffectRows(rows.TopRow, rows.Stride, rows.Width, rows.Height,
                          static_cast<std::uint8_t*>(locked.lpSurface), locked.lPitch);
    texture->Unlock(nullptr);
    return texture;
}

HRESULT TGxDirect3D::DrawEffect(int x, int y, const TEffectTexture& effect)
{
    if (!Device)
        return D3DERR_INVALIDCALL;
    Device->SetRenderState(D3DRENDERSTATE_SRCBLEND, effect.SrcBlend & 0xFF);
    Device->SetRenderState(D3DRENDERSTATE_DESTBLEND, effect.DestBlend & 0xFF);
    const std::uint32_t width = ScaledSize(effect.TextureWidth, effect.Scale);
    const std::uint32_t height = ScaledSize(effect.TextureHeight, effect.Scale);
    // Wrapping sums, as 32-bit screen arithmetic would give; the device clips what is off screen.
    const RECT rect{x, y, LONG(std::uint32_t(x) + width), LONG(std::uint32_t(y) + height)};
    D3DTLVERTEX vertices[4];
    BuildQuad(vertices, rect, effect.Intensity);
    Device->SetTexture(0, effect.Texture.Get());
    return Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, vertices, 4, 0);
}

void TGxDirect3D::BuildQuad(D3DTLVERTEX (&vertices)[4], const RECT& rect, int intensity)
{
    const D3DCOLOR grey = std::uint32_t(intensity) * 0x01010101u;
    const float left = float(rect.left), right = float(rect.right);
    const float top = float(rect.top), bottom = float(rect.bottom);
    vertices[0] = {left, top, 0.0f, 1.0f, grey, 0, 0.0f, 0.0f};
    vertices[1] = {right, top, 0.0f, 1.0f, grey, 0, 1.0f, 0.0f};
    vertices[2] = {left, bottom, 0.0f, 1.0f, grey, 0, 0.0f, 1.0f};
    vertices[3] = {right, bottom, 0.0f, 1.0f, grey, 0, 1.0f, 1.0f};
}
