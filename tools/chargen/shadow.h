// The shadow under every character: a dithered dark ellipse.
#pragma once

#include "frame.h"

namespace chargen {

inline constexpr Rgb kShadowColour{18, 22, 26};

Frame BuildShadow();

} // namespace chargen
