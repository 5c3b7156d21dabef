// Clipped blits to the back buffer: sheet rectangles, the cursor arrow and archive images.
#include "app/ShellGlobals.h"
#include "catalogue/TileCatalogue.h"
#include "display/GxDirectDraw.h"
#include "world/OvMain.h"

#include <cstring>
#include <limits>

namespace {

constexpr bool FitsInt32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Holds the work surface's lock for one image and lets it go on every way out.
class TWorkSurfaceLock {
  public:
    explicit TWorkSurfaceLock(IDirectDrawSurface7* surface) : surface_(surface)
    {
        locked_ = Display->Retry([this] {
            return surface_->Lock(nullptr, &desc_, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
        }) == DD_OK;
    }
    ~TWorkSurfaceLock()
    {
        if (locked_)
            surface_->Unlock(nullptr);
    }
    TWorkSurfaceLock(const TWorkSurfaceLock&) = delete;
    TWorkSurfaceLock& operator=(const TWorkSurfaceLock&) = delete;

    bool Locked() const { return locked_; }
    std::uint8_t* Bits() const { return static_cast<std::uint8_t*>(desc_.lpSurface); }
    std::int64_t Pitch() const { return desc_.lPitch; }
    DWORD BitsPerPixel() const { return desc_.ddpfPixelFormat.dwRGBBitCount; }

  private:
    IDirectDrawSurface7* surface_;
    DDSURFACEDESC2 desc_{};
    bool locked_ = false;
};

// The part of an image block that lands on the screen.
struct TScreenSpan {
    std::int32_t X, Y, Width, Height;
    std::size_t FirstPixel; // index into the block's pixels
};

// Clipped to the 800 x 600 screen in 64 bits: a block at any 32-bit position stays defined.
// False when nothing of it shows.
bool ClipToScreen(std::int32_t x, std::int32_t y, std::uint16_t width, std::uint16_t height, TScreenSpan& span)
{
    std::int64_t left = x, top = y, w = width, h = height, skipColumns = 0, skipRows = 0;
    if (left < 0) {
        w += left;
        skipColumns = -left;
        left = 0;
    }
    if (top < 0) {
        h += top;
        skipRows = -top;
        top = 0;
    }
    if (left + w >= kScreenWidth)
        w = kScreenWidth - left;
    if (top + h >= kScreenHeight)
        h = kScreenHeight - top;
    if (w <= 0 || h <= 0)
        return false;
    span = {std::int32_t(left), std::int32_t(top), std::int32_t(w), std::int32_t(h),
            std::size_t(skipRows * width + skipColumns)};
    return true;
}

// 5-5-5 to 0x00RRGGBB, each component at the top of its byte; white becomes the 32-bit
// work surface's key, pure white.
constexpr std::uint32_t Rgb555ToXrgb(std::uint16_t p)
{
    const std::uint32_t v =
        (std::uint32_t(p & 0x7C00) << 9) | (std::uint32_t(p & 0x03E0) << 6) | (std::uint32_t(p & 0x001F) << 3);
    return v == 0xF8F8F8 ? 0xFFFFFF : v;
}

struct TCopyRow16 {
    static constexpr DWORD kBits = 16;
    static void Row(const std::uint16_t* from, std::uint8_t* to, std::int32_t count)
    {
        std::memcpy(to, from, std::size_t(count) * 2);
    }
};

struct TConvertRow32 {
    static constexpr DWORD kBits = 32;
    static void Row(const std::uint16_t* from, std::uint8_t* to, std::int32_t count)
    {
        // memcpy per pixel: the surface rows carry no alignment promise for uint32 stores.
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint32_t v = Rgb555ToXrgb(from[i]);
            std::memcpy(to + 4 * std::size_t(i), &v, 4);
        }
    }
};

// Writes the visible part of the block into the work surface at its screen position, then
// blits exactly that rectangle, so what earlier images left there never shows. A work
// surface of another pixel size than the routine's (a 1- or 3-byte desktop) gets nothing:
// the blocks have no pixels of that size to give.
template <typename RowWriter> void DrawImageWith(std::int32_t x, std::int32_t y, const TTileData* block)
{
    if (x >= kScreenWidth || y >= kScreenHeight || !block || !block->HasBlock())
        return;
    if (!Display || !Display->WorkSurface || !Display->BackBuffer)
        return;
    IDirectDrawSurface7* work = Display->WorkSurface.Get();
    TScreenSpan span{};
    {
        TWorkSurfaceLock lock(work);
        if (!lock.Locked() || lock.BitsPerPixel() != RowWriter::kBits)
            return;
        if (!ClipToScreen(x, y, block->Width(), block->Height(), span))
            return;
        const std::uint16_t* from = block->Pixels().data() + span.FirstPixel;
        std::uint8_t* to = lock.Bits() + span.Y * lock.Pitch() + std::int64_t(span.X) * (RowWriter::kBits / 8);
        for (std::int32_t row = 0; row < span.Height; ++row) {
            RowWriter::Row(from, to, span.Width);
            from += block->Width();
            to += lock.Pitch();
        }
    }
    RECT source{span.X, span.Y, span.X + span.Width, span.Y + span.Height};
    Display->Retry([&] {
        return Display->BackBuffer->BltFast(DWORD(span.X), DWORD(span.Y), work, &source, DDBLTFAST_SRCCOLORKEY);
    });
}

} // namespace

void TMainSystem::BindDrawImage()
{
    const bool fourBytes = Display && Display->DeviceSettings.BytesPerPixel == 4;
    DrawImageRoutine = fourBytes ? &TMainSystem::DrawImage32 : &TMainSystem::DrawImage16;
}

void TMainSystem::DrawImage16(std::int32_t x, std::int32_t y, const TTileData* block)
{
    DrawImageWith<TCopyRow16>(x, y, block);
}

void TMainSystem::DrawImage32(std::int32_t x, std::int32_t y, const TTileData* block)
{
    DrawImageWith<TConvertRow32>(x, y, block);
}

void TMainSystem::ClipToView(std::int32_t& x, std::int32_t& y, RECT& rect, bool placed) const
{
    // 64 bits throughout: an anchor anywhere in 32 bits must not overflow on its way.
    std::int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    std::int64_t px = x, py = y;
    if (!placed) {
        px -= (right - left + 1) / 2;
        py -= bottom - top;
    }
    if (px < ViewRect.left) {
        left += ViewRect.left - px;
        px = ViewRect.left;
    }
    if (py < ViewRect.top) {
        top += ViewRect.top - py;
        py = ViewRect.top;
    }
    if (px + (right - left) > std::int64_t(ViewRect.right) - 1)
        right = left + ViewRect.right - px;
    if (py + (bottom - top) > std::int64_t(ViewRect.bottom) - 1)
        bottom = top + ViewRect.bottom - py;
    // Whatever does not fit 32 bits lies far outside the view: it comes out empty.
    if (!FitsInt32(left) || !FitsInt32(top) || !FitsInt32(right) || !FitsInt32(bottom) || !FitsInt32(px) ||
        !FitsInt32(py)) {
        rect = {0, 0, 0, 0};
        x = ViewRect.left;
        y = ViewRect.top;
        return;
    }
    rect = {std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)};
    x = std::int32_t(px);
    y = std::int32_t(py);
}

void TMainSystem::DrawSurface(std::int32_t x, std::int32_t y, IDirectDrawSurface7* surface, const RECT& rect,
                              bool placed)
{
    if (!surface || !Display || !Display->BackBuffer)
        return;
    RECT clipped = rect;
    ClipToView(x, y, clipped, placed);
    // An empty or inverted rectangle is refused by BltFast: nothing drawn, as intended.
    Display->Retry(
        [&] { return Display->BackBuffer->BltFast(DWORD(x), DWORD(y), surface, &clipped, DDBLTFAST_SRCCOLORKEY); });
}

void TMainSystem::DrawTile(std::int32_t x, std::int32_t y, std::int32_t index, bool placed)
{
    if (!TMap::IsValidTile(index) || !Display)
        return;
    const TTileEntry& tile = TileCatalogue[std::size_t(index)];
    DrawSurface(x, y, Display->Sheets[std::size_t(tile.Sheet)].Get(), tile.Source, placed);
}

void TMainSystem::DrawCursor()
{
    if (!Display)
        return;
    DrawSurface(CursorPos.x, CursorPos.y, Display->Sheets[kCursorSheet].Get(), CursorRect, true);
}

void TMainSystem::DrawBackground()
{
    if (!Display || !Display->BackBuffer || !Display->Aux[1])
        return;
    Display->Retry([] { return Display->BackBuffer->Blt(nullptr, Display->Aux[1].Get(), nullptr, 0, nullptr); });
}
