// A bitmap's pixels as top-down rows of B, G, R bytes, whatever depth the bitmap has.
#pragma once

#include "platform/com.h"
#include "platform/ddraw/ddraw.h"
#include "platform/types.h"

#include <cstddef>
#include <cstdint>

// 24-bit DIB sections are read in place. Any other depth is copied through GDI into a 24-bit
// system-memory surface of `directDraw`, which converts palettes and channel masks and reads
// only the bitmap's own pixels. Valid while the object and the bitmap live.
class TBitmapRows {
  public:
    TBitmapRows(IDirectDraw7* directDraw, HBITMAP bitmap);
    ~TBitmapRows();
    TBitmapRows(const TBitmapRows&) = delete;
    TBitmapRows& operator=(const TBitmapRows&) = delete;

    explicit operator bool() const { return TopRow != nullptr; }

    int Width = 0;
    int Height = 0;
    const std::uint8_t* TopRow = nullptr;
    std::ptrdiff_t Stride = 0; // from one row to the next one down; negative for a DIB

  private:
    void CopyThroughGdi(IDirectDraw7* directDraw, HBITMAP bitmap);
    ComPtr<IDirectDrawSurface7> staging_; // locked while it backs TopRow
};
