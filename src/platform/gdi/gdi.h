// GDI stand-ins: bitmaps, DIB sections, device contexts, stretch copies and image loading.
#pragma once

#include "platform/types.h"

constexpr UINT IMAGE_BITMAP = 0;

constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

constexpr DWORD SRCCOPY = 0x00CC0020;

constexpr int BITSPIXEL = 12;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;

// GetObjectA's description of a bitmap. For a DIB section bmBits points at the bottom row
// (rows are stored bottom-up, each padded to a multiple of 4 bytes: bmWidthBytes).
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType = 0;
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize = 0;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

// Loads a bitmap from a file (LR_LOADFROMFILE: `name` is a path) or from the module's
// bitmap resources (`name` is the resource name). A non-zero cx/cy scales the picture to
// that size. The result is a DIB section with the source's own depth (8-bit bitmaps keep
// their colour table). Null when nothing could be loaded.
HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);

// Fills a BITMAP for a bitmap handle; answers the bytes written, 0 on failure.
int GetObjectA(HGDIOBJ object, int bufferSize, void* buffer);
BOOL DeleteObject(HGDIOBJ object);

// Owns a bitmap handle (as LoadImageA gives it) and deletes it at the end of its scope.
class TOwnedBitmap {
  public:
    explicit TOwnedBitmap(HANDLE handle) : bitmap_(static_cast<HBITMAP>(handle)) {}
    ~TOwnedBitmap()
    {
        if (bitmap_)
            DeleteObject(bitmap_);
    }
    TOwnedBitmap(const TOwnedBitmap&) = delete;
    TOwnedBitmap& operator=(const TOwnedBitmap&) = delete;

    HBITMAP Get() const { return bitmap_; }

  private:
    HBITMAP bitmap_;
};

// A memory context compatible with `dc` (null: the screen, at the desktop's depth).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects a bitmap into a memory context; answers the previously selected bitmap.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int GetDeviceCaps(HDC dc, int index);

// Copies the source rectangle onto the destination rectangle, scaling with nearest
// neighbour sampling and converting between any two pixel layouts (palettised sources
// through their colour table). Both rectangles are clipped to their bitmaps.
BOOL StretchBlt(HDC dest, int destX, int destY, int destWidth, int destHeight, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// Solid rectangle fill and text output, as the canvas uses them.
BOOL FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);
