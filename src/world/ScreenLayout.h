// The screen the scene is laid out for, where the view origin lands on it, and where the view
// and the character start.
#pragma once

#include "platform/types.h"

#include <cstdint>

inline constexpr std::int32_t kScreenWidth = 800;
inline constexpr std::int32_t kScreenHeight = 600;
inline constexpr std::int32_t kViewAnchorX = 464;
inline constexpr std::int32_t kViewAnchorY = 324;

// ViewX and ViewY when the program starts, and the character's foot when the world is built.
inline constexpr std::int32_t kViewStartX = 1600;
inline constexpr std::int32_t kViewStartY = 1400;
inline constexpr POINT kCharacterStart{1500, 1400};
