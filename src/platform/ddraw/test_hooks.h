// Platform-private side of the test hooks: what the DirectDraw objects ask of them.
#pragma once

#include "platform/pixel_layout.h"
#include "platform/types.h"

#include <optional>

namespace platform::ddraw {

// DD_OK, or the result a test armed for this call of `operation`.
HRESULT InjectedFailure(const char* operation);

std::optional<PixelLayout> ModeLayoutOverride(int bitsPerPixel);
std::optional<PixelLayout> DesktopLayoutOverride();

} // namespace platform::ddraw
