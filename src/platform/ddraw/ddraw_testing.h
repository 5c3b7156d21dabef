// Test hooks of the software DirectDraw: display formats, injected failures, surface loss
// on demand and a look at what was presented.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/shown_picture.h"
#include "platform/pixel_layout.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::ddraw_testing {

// Every byte of a surface's memory after Restore: contents of restored surfaces are
// undefined, and this fill shows whether a caller reloaded them.
inline constexpr std::uint8_t kRestoredFill = 0xCD;

// The layout that display modes of `bitsPerPixel` bits report (instead of 5-6-5 for 16,
// XRGB for 32 and so on), and the layout the desktop reports in window mode.
void SetModeLayout(int bitsPerPixel, const PixelLayout& layout);
void SetDesktopLayout(const PixelLayout& layout);

// Makes the `nth` call from now (1 = the next) of `operation` answer `result`, and the
// `times` - 1 calls after it too. Operations: SetCooperativeLevel, SetDisplayMode,
// CreateSurface, GetAttachedSurface, CreateClipper, SetHWnd, SetClipper, SetColorKey,
// GetPixelFormat, Lock, Blt, BltFast, Flip, GetDC. A failed call changes nothing.
void FailCall(std::string_view operation, int nth, HRESULT result, int times = 1);

// Forgets every layout override and armed failure.
void ResetTestHooks();

// Loses every surface of `directDraw` that is not in system memory, as switching away
// from exclusive full screen does.
void LoseSurfaces(IDirectDraw7* directDraw);
// While blocked, Restore fails as if the full-screen window were inactive.
void SetRestoreBlocked(IDirectDraw7* directDraw, bool blocked);

// Surfaces of `directDraw` that are still alive (flip-chain members count one each).
int LiveSurfaceCount(IDirectDraw7* directDraw);

// Number of pictures shown (flips, and blits or unlocks of a primary).
int PresentCount(IDirectDraw7* directDraw);

// What the primary shows now (see platform/ddraw/shown_picture.h).
using Picture = PictureCopy;
using platform::ShownPicture;

} // namespace platform::ddraw_testing
