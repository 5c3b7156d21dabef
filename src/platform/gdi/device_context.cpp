// Device contexts: memory contexts with a selected bitmap, and contexts over raw pixels.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/sdl_session.h"

#include <SDL.h>

#include <memory>
#include <unordered_map>

namespace platform::gdi {
namespace {

std::unordered_map<const DeviceContextObject*, std::unique_ptr<DeviceContextObject>>& Contexts()
{
    static std::unordered_map<const DeviceContextObject*, std::unique_ptr<DeviceContextObject>> contexts;
    return contexts;
}

HDC AddContext(std::unique_ptr<DeviceContextObject> context)
{
    HDC handle = context.get();
    Contexts().emplace(handle, std::move(context));
    return handle;
}

struct ScreenMode {
    int bitsPerPixel = 32;
    int width = 0;
    int height = 0;
};

// The desktop as SDL sees it; 32 bits and no size when there is no video driver.
ScreenMode Screen()
{
    ScreenMode screen;
    SDL_DisplayMode mode;
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        // Bytes, not SDL's bit count: 8-8-8 in a 32-bit word is a 32-bit screen.
        if (SDL_BYTESPERPIXEL(mode.format) > 0)
            screen.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
        screen.width = mode.w;
        screen.height = mode.h;
    }
    return screen;
}

} // namespace

DeviceContextObject* LiveDC(HDC dc)
{
    if (dc == nullptr)
        return nullptr;
    auto& contexts = Contexts();
    auto it = contexts.find(dc);
    return it == contexts.end() ? nullptr : it->second.get();
}

} // namespace platform::gdi

namespace platform {

HDC CreatePixelDC(const PixelView& pixels)
{
    auto context = std::make_unique<DeviceContextObject>();
    context->kind = DeviceContextObject::Kind::Pixels;
    context->pixels = pixels;
    return gdi::AddContext(std::move(context));
}

const PixelView* PixelsOfDC(HDC dc)
{
    DeviceContextObject* context = gdi::LiveDC(dc);
    if (!context)
        return nullptr;
    if (context->kind == DeviceContextObject::Kind::Pixels)
        return context->pixels.rows ? &context->pixels : nullptr;
    return PixelsOfBitmap(context->selected);
}

} // namespace platform

HDC CreateCompatibleDC(HDC dc)
{
    using platform::gdi::LiveDC;
    int compatibleBits = 0;
    if (dc) {
        DeviceContextObject* model = LiveDC(dc);
        if (!model)
            return nullptr;
        compatibleBits = model->kind == DeviceContextObject::Kind::Pixels ? model->pixels.layout.bitsPerPixel
                                                                          : model->compatibleBits;
    }
    auto context = std::make_unique<DeviceContextObject>();
    context->kind = DeviceContextObject::Kind::Memory;
    context->compatibleBits = compatibleBits;
    context->selected = platform::gdi::StockBitmap();
    return platform::gdi::AddContext(std::move(context));
}

BOOL DeleteDC(HDC dc)
{
    DeviceContextObject* context = platform::gdi::LiveDC(dc);
    if (!context)
        return FALSE;
    // The selected bitmap survives its context and may be deleted afterwards.
    if (context->selected && !context->selected->stock)
        context->selected->selectedInto = nullptr;
    platform::gdi::Contexts().erase(context);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContextObject* context = platform::gdi::LiveDC(dc);
    GdiObject* bitmap = platform::gdi::LiveBitmap(object);
    // Only memory contexts take bitmaps, and a bitmap goes into one context at a time.
    if (!context || !bitmap || context->kind != DeviceContextObject::Kind::Memory)
        return nullptr;
    if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != context)
        return nullptr;
    GdiObject* previous = context->selected;
    if (previous && !previous->stock)
        previous->selectedInto = nullptr;
    context->selected = bitmap;
    if (!bitmap->stock)
        bitmap->selectedInto = context;
    return previous;
}

int GetDeviceCaps(HDC dc, int index)
{
    DeviceContextObject* context = platform::gdi::LiveDC(dc);
    if (!context)
        return 0;
    if (context->kind == DeviceContextObject::Kind::Pixels) {
        switch (index) {
        case BITSPIXEL:
            return context->pixels.layout.bitsPerPixel;
        case HORZRES:
            return context->pixels.width;
        case VERTRES:
            return context->pixels.height;
        default:
            return 0;
        }
    }
    // A memory context reports the device it is compatible with, whatever is selected.
    switch (index) {
    case BITSPIXEL:
        return context->compatibleBits ? context->compatibleBits : platform::gdi::Screen().bitsPerPixel;
    case HORZRES:
        return platform::gdi::Screen().width;
    case VERTRES:
        return platform::gdi::Screen().height;
    default:
        return 0;
    }
}
