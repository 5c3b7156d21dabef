// Reading bitmap rows for the effect conversion, directly or through a 24-bit GDI copy.
#include "effects3d/BitmapRows.h"

#include "platform/gdi/gdi.h"

namespace {

// Gives the effect conversion one view of a bitmap: a top row pointer and a signed stride. The
// constructor points straight into a readable 24-bit DIB, or has GDI draw the bitmap into a 24-bit
// surface that stays locked until the destructor. TopRow is set last, so a null one marks any
// failure.
constexpr int kBytesPerPixel = 3;

// A 24-bit picture the effect conversion can read as it stands.
bool IsReadableRgb24(const BITMAP& info)
{
    // bmBits is null for a device-dependent bitmap. The row must hold its pixels: a width of 5
    // needs 15 bytes, which a DIB pads to 16.
    return info.bmBitsPixel == 24 && info.bmBits != nullptr &&
           std::int64_t(info.bmWidthBytes) >= std::int64_t(info.bmWidth) * kBytesPerPixel;
}

} // namespace

TBitmapRows::TBitmapRows(IDirectDraw7* directDraw, HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || GetObjectA(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    Width = info.bmWidth;
    Height = info.bmHeight;
    if (IsReadableRgb24(info)) {
        // A DIB keeps its rows bottom-up: the top row is the last one in memory.
        const auto* bits = static_cast<const std::uint8_t*>(info.bmBits);
        // With 4 rows of 16 bytes the top row starts at byte 48, and a stride of -16 steps down
        // the picture.
        TopRow = bits + std::ptrdiff_t(Height - 1) * info.bmWidthBytes;
        Stride = -std::ptrdiff_t(info.bmWidthBytes);
        return;
    }
    CopyThroughGdi(directDraw, bitmap);
}

TBitmapRows::~TBitmapRows()
{
    // TopRow together with a surface means the lock is held; a DIB read in place has no surface.
    if (staging_ && TopRow)
        staging_->Unlock(nullptr);
}

void TBitmapRows::CopyThroughGdi(IDirectDraw7* directDraw, HBITMAP bitmap)
{
    if (!directDraw)
        return;
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(Width);
    desc.dwHeight = DWORD(Height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 24;
    desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    if (FAILED(directDraw->CreateSurface(&desc, staging_.ReleaseAndGetAddressOf(), nullptr)) || !staging_)
        return;

    HDC target = nullptr;
    if (FAILED(staging_->GetDC(&target)) || !target)
        return;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const BOOL copied = StretchBlt(target, 0, 0, Width, Height, memory, 0, 0, Width, Height, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    // The device context must go back before Lock, which DirectDraw refuses while one is out.
    staging_->ReleaseDC(target);
    if (!copied)
        return;

    DDSURFACEDESC2 locked{};
    if (FAILED(staging_->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr)) || !locked.lpSurface)
        return;
    const DDPIXELFORMAT& format = locked.ddpfPixelFormat;
    if (format.dwRGBBitCount != 24 || format.dwRBitMask != 0xFF0000 || format.dwBBitMask != 0x0000FF ||
        locked.dwWidth < DWORD(Width) || locked.dwHeight < DWORD(Height)) {
        // Unlocked here because TopRow is still null, so the destructor would leave the lock
        // alone.
        staging_->Unlock(nullptr);
        return;
    }
    TopRow = static_cast<const std::uint8_t*>(locked.lpSurface);
    Stride = locked.lPitch;
}
