// libFuzzer target: outside bytes through the BMP reader and the bitmap loader over it,
// GetObjectA and stretch copies, then into a surface of every display layout the game runs
// in, as the sheets are copied.
#include "display/DDUtils.h"
#include "files/bmp_reader.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/surface_format.h"
#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/surface_limits.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr int kDestWidth = 37;
constexpr int kDestHeight = 23;

int TailValue(const std::uint8_t* data, std::size_t size, int index)
{
    std::int16_t value = 0;
    std::memcpy(&value, data + size - 16 + 2 * index, 2);
    return value;
}

void Exercise(HBITMAP bitmap, const std::uint8_t* data, std::size_t size)
{
    BITMAP bm;
    if (GetObjectA(bitmap, sizeof(bm), &bm) != int(sizeof(bm)))
        __builtin_trap();
    // Touch both ends of the pixels GetObjectA describes; the sanitizer checks the rest.
    const auto* bits = static_cast<const volatile std::uint8_t*>(bm.bmBits);
    (void)bits[0];
    (void)bits[std::size_t(bm.bmWidthBytes) * std::size_t(bm.bmHeight) - 1];

    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, bitmap);
    std::vector<std::uint16_t> surface(kDestWidth * kDestHeight);
    platform::PixelView view{reinterpret_cast<std::uint8_t*>(surface.data()),
                             kDestWidth,
                             kDestHeight,
                             kDestWidth * 2,
                             platform::PixelLayout::Rgb565(),
                             nullptr};
    HDC dest = platform::CreatePixelDC(view);
    StretchBlt(dest, 0, 0, kDestWidth, kDestHeight, memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    if (size >= 16) {
        // Rectangles from the file's last bytes, as they are and pushed out to the extremes.
        int v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = TailValue(data, size, i);
        StretchBlt(dest, v[0], v[1], v[2], v[3], memory, v[4], v[5], v[6], v[7], SRCCOPY);
        StretchBlt(dest, v[0] * 65536, v[1], v[2] * 65536, v[3], memory, v[4], v[5] * 65536, v[6], v[7] * 65536,
                   SRCCOPY);
    }
    DeleteDC(dest);
    DeleteDC(memory);
    // Once its context is gone the bitmap must be free to delete.
    if (!DeleteObject(bitmap))
        __builtin_trap();
}

// One surface of each display layout, and one 640 x 480 (the sheets' size) chosen per input,
// made once over a display-less DirectDraw object.
struct DisplayLayouts {
    static constexpr int kCount = 5;
    ComPtr<IDirectDraw7> directDraw;
    ComPtr<IDirectDrawPalette> palette;
    ComPtr<IDirectDrawSurface7> small[kCount];
    ComPtr<IDirectDrawSurface7> sheet[kCount];

    DisplayLayouts()
    {
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(directDraw.ReleaseAndGetAddressOf()), IID_IDirectDraw7,
                           nullptr);
        if (!directDraw || directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL) != DD_OK)
            __builtin_trap();
        PALETTEENTRY entries[256];
        for (int i = 0; i < 256; ++i)
            entries[i] = CubeEntry(i);
        directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, palette.ReleaseAndGetAddressOf(), nullptr);
        const platform::PixelLayout layouts[kCount] = {
            platform::PixelLayout::Indexed8(), platform::PixelLayout::Rgb555(), platform::PixelLayout::Rgb565(),
            platform::PixelLayout::Rgb888(), platform::PixelLayout::Xrgb8888()};
        for (int i = 0; i < kCount; ++i) {
            small[i] = Make(layouts[i], 37, 23);
            sheet[i] = Make(layouts[i], 640, 480);
        }
    }

    ComPtr<IDirectDrawSurface7> Make(const platform::PixelLayout& layout, int width, int height)
    {
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = DWORD(width);
        desc.dwHeight = DWORD(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat = platform::ddraw::PixelFormatOf(layout);
        ComPtr<IDirectDrawSurface7> surface;
        if (directDraw->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr) != DD_OK)
            __builtin_trap();
        if (layout.IsPalettised())
            surface->SetPalette(palette.Get());
        return surface;
    }
};

void CopyIntoEveryLayout(HBITMAP bitmap, std::size_t size)
{
    static DisplayLayouts layouts;
    for (auto& surface : layouts.small)
        CopyBitmapToSurface(surface.Get(), bitmap, 0, 0, 0, 0);
    // The sheets' copy stretches whatever the file holds to 640 x 480: a few hundred thousand
    // pixels, so one input in sixteen, in one layout, keeps the executions quick.
    if (size % 16 == 3)
        CopyBitmapToSurface(layouts.sheet[size / 16 % DisplayLayouts::kCount].Get(), bitmap, 0, 0, 0, 0);
}

// What every decoded picture promises its readers: rows that hold the picture, indices inside
// the table, the depth and masks of a DIB the game makes.
void CheckDecoded(const orvo_image::DecodedBmp& picture)
{
    if (!picture) {
        if (picture.refusal.empty() || !picture.pixels.empty())
            __builtin_trap();
        return;
    }
    if (picture.width <= 0 || picture.height <= 0 || picture.width > orvo_image::kLargestBmpSide ||
        picture.height > orvo_image::kLargestBmpSide)
        __builtin_trap();
    const int bits = picture.bitCount;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        __builtin_trap();
    if (picture.stride != std::size_t((picture.width * bits + 31) / 32 * 4) ||
        picture.pixels.size() != picture.stride * std::size_t(picture.height))
        __builtin_trap();
    if (bits == 8) {
        if (picture.colours < 1 || picture.colours > 256)
            __builtin_trap();
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.Row(y)[x] >= picture.colours)
                    __builtin_trap();
    }
    if (bits == 16 && picture.masks != std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F} &&
        picture.masks != std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F})
        __builtin_trap();
    // Every pixel reads back as a colour; the sanitizer checks the reads.
    (void)picture.RgbAt(picture.width - 1, picture.height - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The scale request comes from the length, so that seeds stay plain bitmap files.
    const int cx = size % 4 == 1 ? int(size % 29) + 1 : 0;
    const int cy = size % 4 == 1 ? int(size % 17) + 1 : 0;
    const std::span<const std::uint8_t> bytes(data, size);
    const orvo_image::DecodedBmp picture = orvo_image::DecodeBmp(bytes);
    CheckDecoded(picture);
    if (size > 14)
        CheckDecoded(orvo_image::DecodeBmpResource(bytes.subspan(14)));
    HBITMAP loaded = platform::LoadBitmapFromMemory(data, size, cx, cy);
    // The loader takes what the reader takes, and says the reader's reason when it refuses.
    if (bool(loaded) != bool(picture) || (!picture && platform::LastBitmapRefusal() != picture.refusal))
        __builtin_trap();
    if (HBITMAP bitmap = loaded) {
        BITMAP bm;
        GetObjectA(bitmap, sizeof(bm), &bm);
        if (bm.bmWidth > platform::kLargestSurfaceSide || bm.bmHeight > platform::kLargestSurfaceSide)
            __builtin_trap();
        CopyIntoEveryLayout(bitmap, size);
        Exercise(bitmap, data, size);
    }
    // The same bytes past a file header, read as a bitmap resource would be.
    if (size > 14) {
        if (HBITMAP bitmap = platform::LoadBitmapFromResourceBytes(data + 14, size - 14, cx, cy))
            Exercise(bitmap, data, size);
    }
    return 0;
}
