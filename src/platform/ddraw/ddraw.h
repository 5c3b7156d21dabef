// DirectDraw 7 in software: the interfaces, descriptions, flags and result codes the engine uses.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

// ---- result codes -------------------------------------------------------------------------
constexpr HRESULT MakeDDResult(DWORD code)
{
    // The base sets the top bit, so as a signed HRESULT each code is negative and FAILED catches
    // it. Code 450 (0x1C2), for example, gives 0x887601C2.
    return HRESULT(0x88760000u + code);
}

constexpr HRESULT DD_OK = 0;
// A success code: FAILED lets it pass, so a caller that cares must compare with DD_OK.
constexpr HRESULT DD_FALSE = S_FALSE;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
// Shares its value with the general COM code, as do its three neighbours, so a switch cannot have
// a case for both names.
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDResult(100);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDResult(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDResult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDResult(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDResult(150);
constexpr HRESULT DDERR_LOCKEDSURFACES = MakeDDResult(160);
constexpr HRESULT DDERR_NOCLIPLIST = MakeDDResult(205);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDDResult(215);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDResult(225);
constexpr HRESULT DDERR_NOTFOUND = MakeDDResult(255);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDResult(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDDResult(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDResult(540);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDDResult(564);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDDResult(578);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDDResult(579);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDResult(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDResult(584);
constexpr HRESULT DDERR_WRONGMODE = MakeDDResult(587);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDDResult(589);
constexpr HRESULT DDERR_NODC = MakeDDResult(586);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDDResult(620);

// ---- flags --------------------------------------------------------------------------------
constexpr DWORD DDSD_CAPS = 0x1;
// The DDSD bits say which fields of a DDSURFACEDESC2 count. CreateSurface ignores a width whose
// bit is clear, and rejects an ordinary surface that lacks either side.
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
// CreateSurface answers this bit, or DDSD_PITCH, with DDERR_UNSUPPORTED, since surfaces allocate
// their own pixels.
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSD_CKSRCBLT = 0x10000;
constexpr DWORD DDSD_TEXTURESTAGE = 0x100000;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
// A flipping primary must have this bit beside DDSCAPS_FLIP. On a surface that is not a primary,
// CreateSurface refuses either one.
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x20;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PALETTE = 0x100;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
// Excludes DDSCAPS_VIDEOMEMORY: a description with both fails with DDERR_INVALIDCAPS.
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;
// Belongs in dwCaps2. The same bit in dwCaps is DDSCAPS_FLIP, so the two words must not be mixed
// up.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x10;

constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
constexpr DWORD DDPF_FOURCC = 0x4;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;
constexpr DWORD DDPF_RGB = 0x40;
constexpr DWORD DDPF_LUMINANCE = 0x20000;
constexpr DWORD DDPF_BUMPLUMINANCE = 0x40000;
constexpr DWORD DDPF_BUMPDUDV = 0x80000;

// Valid only together with DDSCL_EXCLUSIVE and without DDSCL_NORMAL: 0x11 asks for exclusive full
// screen, 0x8 for window mode.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x2;
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

// Zero, so it cannot be tested with a bitwise and; it merely means that neither key bit is set.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x2;
// Each method has its own wait bit: 0x10 here, 0x1000000 for Blt, 0x1 for Flip and Lock. Passing
// one method's bit to another sets an unrelated flag or none.
constexpr DWORD DDBLTFAST_WAIT = 0x10;

constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_KEYSRC = 0x8000;
constexpr DWORD DDBLT_WAIT = 0x1000000;

constexpr DWORD DDFLIP_WAIT = 0x1;

constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x0;
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_READONLY = 0x10;
constexpr DWORD DDLOCK_WRITEONLY = 0x20;

constexpr DWORD DDCKEY_SRCBLT = 0x8;

constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x1;

// CreatePalette insists on this bit, because palettes here serve 8-bit pixels only.
constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPCAPS_ALLOW256 = 0x40;

// ---- descriptions -------------------------------------------------------------------------
struct DDCOLORKEY {
    // The key as a raw pixel value in the surface's own format. CreateSurface takes its key from
    // this low end and does not read the high one.
    DWORD dwColorSpaceLowValue = 0;
    DWORD dwColorSpaceHighValue = 0;
};

struct DDPIXELFORMAT {
    // Filled in by default, so a fresh description passes the size checks. Code that clears the
    // structure with memset must set it again.
    DWORD dwSize = sizeof(DDPIXELFORMAT);
    DWORD dwFlags = 0;
    DWORD dwFourCC = 0;
    DWORD dwRGBBitCount = 0;
    DWORD dwRBitMask = 0;
    DWORD dwGBitMask = 0;
    DWORD dwBBitMask = 0;
    DWORD dwRGBAlphaBitMask = 0;
};
// Eight 4-byte fields make 32 bytes; the check fails the build if a field is added or a type
// changes width.
static_assert(sizeof(DDPIXELFORMAT) == 32);

struct DDSCAPS2 {
    DWORD dwCaps = 0;
    DWORD dwCaps2 = 0;
    DWORD dwCaps3 = 0;
    DWORD dwCaps4 = 0;
};

// Travels both ways: callers describe a wanted surface with it, and GetDisplayMode writes its
// answer into it. Both CreateSurface and GetDisplayMode reject a dwSize other than sizeof. That
// size depends on the width of a pointer because of lpSurface, so it must not be written as a
// fixed number.
struct DDSURFACEDESC2 {
    DWORD dwSize = sizeof(DDSURFACEDESC2);
    DWORD dwFlags = 0;
    DWORD dwHeight = 0;
    DWORD dwWidth = 0;
    // Bytes from one row to the next, not pixels: GetDisplayMode reports 1600 for a mode 800
    // pixels wide at 2 bytes each.
    LONG lPitch = 0;
    // Does not count the front buffer: 2 here makes a chain of three surfaces. Read only with
    // DDSCAPS_FLIP, where it must be 1 to 3.
    DWORD dwBackBufferCount = 0;
    DWORD dwMipMapCount = 0;
    DWORD dwAlphaBitDepth = 0;
    DWORD dwReserved = 0;
    void* lpSurface = nullptr;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    // Read by CreateSurface only when dwFlags has DDSD_CKSRCBLT; without the bit the surface
    // starts with no key from here.
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage = 0;
};

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

// Blt's extra arguments; only the fill colour (a raw pixel value) is used.
struct DDBLTFX {
    DWORD dwSize = sizeof(DDBLTFX);
    DWORD dwFillColor = 0;
};

// ---- interfaces ---------------------------------------------------------------------------
struct IDirectDrawSurface7;

struct IDirectDrawClipper : IUnknown {
    virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
    virtual HRESULT GetHWnd(HWND* window) = 0;
};

struct IDirectDrawPalette : IUnknown {
    virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) = 0;
    virtual HRESULT SetEntries(DWORD flags, DWORD base, DWORD count, const PALETTEENTRY* entries) = 0;
};

// Calls build on each other: SetDisplayMode fails until SetCooperativeLevel has made the object
// exclusive, and a flipping primary needs that level too. A primary takes its size and format from
// the display, so the mode should be set before it is created.
struct IDirectDraw7 : IUnknown {
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    // On success the caller owns one reference to the new surface. `outer` must be null, as
    // aggregation is refused; once `surface` itself is known to be valid, it is nulled before any
    // other check, so a failed call leaves null there.
    virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) = 0;
    virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                  IUnknown* outer) = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC2* desc) = 0;
    // Both arguments are ignored: the call blocks or arranges for the next present to wait, and
    // the event is not signalled.
    virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
    // The display's refresh rate in hertz; DDERR_UNSUPPORTED when the display does not say.
    virtual HRESULT GetMonitorFrequency(DWORD* hertz) = 0;
    virtual HRESULT FlipToGDISurface() = 0;
    virtual HRESULT RestoreAllSurfaces() = 0;
};

struct IDirectDrawSurface7 : IUnknown {
    virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) = 0;
    virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
    virtual HRESULT GetClipper(IDirectDrawClipper** clipper) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
    virtual HRESULT GetPalette(IDirectDrawPalette** palette) = 0;
    virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) = 0;
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(RECT* rect) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) = 0;
    virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags,
                        DDBLTFX* effects) = 0;
    virtual HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) = 0;
    virtual HRESULT GetDDInterface(void** directDraw) = 0;
};

// Compared by value, so a caller's own copy of the same 16 bytes works as well.
extern const IID IID_IDirectDraw7;
extern const IID IID_IDirectDrawSurface7;

// Makes the DirectDraw object. `driver` must be null (there is one software driver).
HRESULT DirectDrawCreateEx(GUID* driver, void** directDraw, REFIID iid, IUnknown* outer);
